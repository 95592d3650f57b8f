/*
 * Feeds raw database error texts to ErrorWording::userMessage and compares the result with the
 * exact Portuguese sentence a user should read. Each case is a pair of strings, and one
 * parameterised test runs them all. The cases mix SQLite's constraint messages with ORA-numbered
 * ones, then turn to texts that name an unfamiliar table, fit no pattern or are blank.
 */
#include "suite/ErrorWording.h"

#include <gtest/gtest.h>

using suite::ErrorWording;

namespace {

struct WordingCase {
    const char* raw;
    const char* expected;
};

class ErrorWordingTest : public ::testing::TestWithParam<WordingCase> {};

TEST_P(ErrorWordingTest, TurnsRawErrorsIntoPortugueseNamingRecordAndField)
{
    // Both sides are decoded as UTF-8 because the expected sentences contain accented letters. The
    // whole string is compared, so a change in punctuation or spacing fails too.
    EXPECT_EQ(ErrorWording::userMessage(QString::fromUtf8(GetParam().raw)), QString::fromUtf8(GetParam().expected));
}

// Names are looked up whatever their form: solicitacao_lote.descricao and the quoted upper-case
// ORA-01400 name both yield captions with accents. A table without a caption falls back to its own
// name, so talvo_x__tabela_nova becomes "Tabela Nova". ORA-20100 loses only its prefix, and an
// unrecognised text is passed on with its outer blanks trimmed.
INSTANTIATE_TEST_SUITE_P(
    Wording, ErrorWordingTest,
    ::testing::Values(
        WordingCase{"UNIQUE constraint failed: talvo_mat__solicitacao_compra.ano_solicitacao, "
                    "talvo_mat__solicitacao_compra.numero_solicitacao",
                    "Já existe um registro de Solicitação de Compra com este(s) valor(es) de Ano Solicitação, "
                    "Nº Solicitação."},
        WordingCase{"NOT NULL constraint failed: talvo_mat__solicitacao_lote.descricao",
                    "O campo Descrição de Lote de Solicitação de Compra é obrigatório e não foi informado."},
        WordingCase{"FOREIGN KEY constraint failed",
                    "Operação não permitida: o registro faz referência a um cadastro inexistente, ou é referenciado "
                    "por outros registros."},
        WordingCase{"CHECK constraint failed: quantidade > 0", "Valor inválido: a regra \"quantidade > 0\" não foi atendida."},
        WordingCase{"ORA-02292: integrity constraint (TALVO_MAT.FK_SOLICITACAO_COMPRA_LOTE) violated - child record found",
                    "Não é possível excluir o registro de Lote de Solicitação de Compra: existem registros de "
                    "Solicitação de Compra ligados a ele."},
        WordingCase{"ORA-01400: cannot insert NULL into (\"TALVO_MAT\".\"SOLICITACAO_COMPRA\".\"QUANTIDADE\")",
                    "O campo Quantidade de Solicitação de Compra é obrigatório e não foi informado."},
        WordingCase{"ORA-20100: CTB_ONLINE - Contabilização recusada", "CTB_ONLINE - Contabilização recusada"},
        WordingCase{"ORA-01017: invalid username/password; logon denied", "Usuário ou senha inválidos; conexão recusada."},
        WordingCase{"ORA-03113: end-of-file on communication channel (terminating connection due to administrator command)",
                    "A conexão com o servidor de banco de dados foi perdida. O que estava sendo gravado não foi gravado; "
                    "tente novamente."},
        WordingCase{"ORA-03114: not connected to the database server (connection refused)",
                    "Não há conexão com o servidor de banco de dados. Verifique a rede e tente novamente."},
        WordingCase{"UNIQUE constraint failed: talvo_x__tabela_nova.campo_livre",
                    "Já existe um registro de Tabela Nova com este(s) valor(es) de Campo Livre."},
        WordingCase{"  no such table: talvo_mat__nada  ", "no such table: talvo_mat__nada"},
        WordingCase{"", "Ocorreu um erro no banco de dados, sem mensagem do servidor."},
        WordingCase{"   ", "Ocorreu um erro no banco de dados, sem mensagem do servidor."}));

} // namespace
