# Running the Windows build (build-windows/) here under Wine; sourced by
# scripts/windows-check and scripts/screenshot.
#
#   windows_path PATH          PATH of this machine as Windows programs see it (Z:\...)
#   wine_settings PREFIX       exports Wine's settings for a prefix of our own:
#                              64-bit, quiet, no offer to install .NET or
#                              HTML engines, no entries of Windows shortcuts
#                              in this machine's own menus, one locale and
#                              zone everywhere
#   wine_boot                  makes the prefix (wineboot) and waits for it
#   wine_uses_builds QT BUILD  exports what the build's programs load from
#                              outside their own folder: the build's bin/
#                              (the credential library), the Windows Qt and
#                              its plugins, MinGW's runtime
#
# Wine keeps Linux's own QT_ variables from Windows programs and hands
# WINEQT_X on to them as QT_X: Qt's settings go under those names.

windows_path() { printf 'Z:%s' "${1//\//\\}"; }

wine_settings() {
  export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  # One locale (it sets the Windows code page) and one zone on every machine.
  export LC_ALL=C.UTF-8 TZ=UTC
}

wine_boot() {
  timeout 300 wine wineboot --init </dev/null >/dev/null 2>&1 && timeout 60 wineserver -w
}

wine_uses_builds() {
  local qt=$1 build=$2 runtime pthread
  runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
  pthread=$(dirname "$(readlink -f "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")")
  export WINEPATH="$(windows_path "$build/bin");$(windows_path "$qt/bin");$(windows_path "$runtime");$(windows_path "$pthread")"
  export WINEQT_PLUGIN_PATH=$(windows_path "$qt/plugins")
}
