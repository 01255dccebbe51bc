# cmake -DPROGRAM=<binary> "-DARGUMENTS=<a;b>" -DOUT=<file> -P ProgramOutput.cmake
# What the program prints for those arguments, as the file, which is written
# only when the program ends well.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${PROGRAM} ${ARGUMENTS} OUTPUT_FILE ${OUT}.tmp COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${OUT}.tmp ${OUT})
