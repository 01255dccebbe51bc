-- Um exemplo das linhas que fazem aparecer, no menu QuilletSoft, um
-- utilizador, uma empresa e um botão, numa base de dados central já no
-- esquema 01.009 (depois do primeiro arranque do menu com o dono das tabelas).
-- O menu nunca escreve estas linhas; o administrador escreve-as assim.

-- A empresa 1 e as suas bases: a contabilidade CONT0001 no servidor SRV01.
INSERT INTO EMPRESAS (EMPNRO, NOME, BDCONTAB, MTBDCONTAB, BDFACTURA, MTBDFACTURA,
                      BDSALARIOS, MTBDSALARIOS, BDESPECIF01, MTBDESPECIF01,
                      BDESPECIF02, MTBDESPECIF02)
VALUES (1, 'Tecidos do Ave, Lda', 'CONT0001', 'SRV01', 'FACT0001', 'SRV01',
        'SAL0001', 'SRV01', 'ESP10001', 'SRV01', 'ESP20001', 'SRV01');

-- A utilizadora ANA trabalha na empresa 1: a lista de empresas mostra-lhe
-- EMPNOME. Cada módulo tem quatro colunas com o nome da sua palavra: a
-- marca (CONTAB = 'S' mostra o botão da contabilidade), o sítio do botão no
-- painel (LEFTCONTAB, TOPCONTAB, em pontos) e a sua dica (HINTCONTAB).
INSERT INTO UTILEMPR (EMPNOME, EMPRESA, UTIL, CONTAB, LEFTCONTAB, TOPCONTAB, HINTCONTAB,
                      COPIAS, PATHCOPIAS)
VALUES ('Tecidos do Ave, Lda', 1, 'ANA', 'S', 10, 25, 'Contabilidade', 'N', '');

-- O utilizador da base de dados com que ANA entra nos módulos da empresa 1;
-- sem BDUSERNAME o menu não a deixa trabalhar nessa empresa.
INSERT INTO UTILPASSWORD (UTIL, EMPRESA, BDUSERNAME, BDPASSWORD)
VALUES ('ANA', 1, 'ana_ave', 'mude-me');

-- A versão publicada do programa da contabilidade (código CONTA) e a
-- partilha onde está, que acaba na barra: o menu de cada posto de trabalho
-- copia dela Ledger.Exe para Programas/ quando a versão instalada é outra.
INSERT INTO VERSAO (DESC_PROG, DATAHORA, SERVIDOR, VERSAO)
VALUES ('CONTA', CURRENT_TIMESTAMP, '/mnt/quilletsoft/publicados/', '1.0.0');
