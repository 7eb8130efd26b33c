// The clinic client module: its texts and arithmetic, the patient's record numbers and their
// printed form, the treatment lists and item numbers, the removal of a treatment's postings
// and the report data.
#include "support/PdfText.h"
#include "support/TestDatabase.h"
#include "support/UserInput.h"

#include "verticals/clinic/AbasClinicaCliente.h"
#include "platform/Exceptions.h"
#include "verticals/clinic/reports/RelClienteNumProntuario.h"
#include "support/Screenshots.h"
#include "platform/data/ClientDataSet.h"
#include "verticals/clinic/DMClientClinica.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "core/PartyLookups.h"

#include <QDateEdit>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

using Clinica = TDM_Client_Clinica;

// The functions under test are static and need neither a database nor a module instance, so these
// cases use plain TEST instead of the fixture further down.
TEST(ClinicaTexts, FlagsRecordNumbersStatusesAndCertificateEnd)
{
    // The flag test forgives a leading blank but not the case of the letter: " S" gives "Sim"
    // while "s" gives "Não". Whatever is not recognised as active, the empty text included, falls
    // to "Não". Both sides go through fromUtf8 because the expected text holds an accented letter.
    for (auto [flag, text] : {std::pair{" S", "Sim"}, std::pair{"S", "Sim"},
                              std::pair{"N", "Não"}, std::pair{"s", "Não"}, std::pair{"", "Não"}})
        EXPECT_EQ(Clinica::textoAtivo(QString::fromUtf8(flag)), QString::fromUtf8(text)) << flag;
    // A null field, as a row without the flag would deliver, must read as inactive and not as an
    // empty text.
    EXPECT_EQ(Clinica::textoAtivo(QVariant()), QStringLiteral("Não"));

    // Four digits are a minimum width, not a limit: 7 is filled up to "0007", while 12345 keeps
    // all five digits. A null number is treated as 0 and therefore comes out as "0000".
    EXPECT_EQ(Clinica::textoNumeroProntuario(7), QStringLiteral("0007"));
    EXPECT_EQ(Clinica::textoNumeroProntuario(123), QStringLiteral("0123"));
    EXPECT_EQ(Clinica::textoNumeroProntuario(12345), QStringLiteral("12345"));
    EXPECT_EQ(Clinica::textoNumeroProntuario(QVariant()), QStringLiteral("0000"));

    // A code outside the known ones gives an empty text, never the code itself. The treatment list
    // test further down depends on this when it stores the status "X" and expects an empty STATUS
    // column.
    EXPECT_EQ(Clinica::textoStatusTratamento("S"), QStringLiteral("Sala de Espera"));
    EXPECT_EQ(Clinica::textoStatusTratamento("N"), QStringLiteral("Não Compareceu"));
    EXPECT_EQ(Clinica::textoStatusTratamento("X"), QString());
    EXPECT_EQ(Clinica::textoStatusTratamento(""), QString());

    // Unlike the active flag, an unknown procedure status has no fallback word. A lower case "p"
    // counts as unknown, so it yields an empty text and not "Pendente".
    for (auto [codigo, texto] : {std::pair{"P", "Pendente"}, std::pair{"I", "Iniciado"},
                                 std::pair{"E", "Executado"}, std::pair{"p", ""},
                                 std::pair{"X", ""}, std::pair{"", ""}})
        EXPECT_EQ(Clinica::textoStatusProc(codigo), QString::fromLatin1(texto)) << codigo;

    // The end is the start plus thirty minutes, with the carry into the next hour: 10:45 becomes
    // 11:15. The second case fixes the format, since 09:30 must keep its leading zero.
    EXPECT_EQ(Clinica::horaFimAtestado(QTime(10, 45)), QStringLiteral("11:15"));
    EXPECT_EQ(Clinica::horaFimAtestado(QTime(9, 0)), QStringLiteral("09:30"));
}

TEST(ClinicaTexts, CommissionTakesTheAgreementAndCardShareOffFirst)
{
    // The first four members are the arguments of calcular in their order; the last three are the
    // expected results. A new case must keep that order, because the rows below are filled by
    // position.
    struct Caso
    {
        double valor, convenio, tarifa, comissao;
        double soma, liquido, pagar;
    };
    // In the first row 10 and 2.5 add up to 12.5 per cent, which leaves 87.5 of 100, and 40 per
    // cent of that is 35. Taking the commission from the full amount would give 40. In the second
    // row a fee of -3 must not raise the net amount to 103.
    const Caso casos[] = {
        {100, 10, 2.5, 40, 12.5, 87.5, 35},
        // A zero or negative percentage deducts nothing.
        {100, 0, -3, 40, 0, 100, 40},
        {100, -5, 0, 10, 0, 100, 10},
    };
    for (const Caso &c : casos) {
        const ComissaoClinica r = ComissaoClinica::calcular(c.valor, c.convenio, c.tarifa, c.comissao);
        EXPECT_DOUBLE_EQ(r.somaComTarifa, c.soma);
        EXPECT_DOUBLE_EQ(r.liquido, c.liquido);
        EXPECT_DOUBLE_EQ(r.valorPagar, c.pagar);
    }
    // A fee of 3 per cent on 200 takes off 6 and leaves 194. A null fee means no deduction, so the
    // gross amount comes back unchanged instead of turning into null or zero.
    EXPECT_DOUBLE_EQ(Clinica::valorLiquidoTipoPagto(200, 3), 194);
    EXPECT_DOUBLE_EQ(Clinica::valorLiquidoTipoPagto(200, QVariant()), 200);
}

// Patient 1 "ANA PACIENTE" (a person) of company 1 with a professional, an agreement and two
// specialities.
class ClinicaModule : public DatabaseTest
{
protected:
    // The base class runs first because the inserts here go through its db(). Master rows such as
    // the client type and the seller are written before the patient that carries their keys.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Firebird's "update or insert" works whether or not the row is already there. Without a
        // matching clause it looks the row up by primary key, so a plain insert's duplicate key
        // error cannot occur here.
        db().execute("update or insert into CLIENTETIPO (ID, DESCRICAO) values (1, 'VAREJO')");
        db().execute("update or insert into VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO) values "
                     "(1, 1, 'VENDEDOR', -1) matching (ID, ID_EMPRESA)");
        // ATIVO is not set for this patient. A test that depends on active patients has to set it
        // itself, as the one about patients who have not come back does.
        db().execute("insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, ID_MUNICIPIO, "
                     "ID_VENDEDOR, PF_PJ, CPF, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, "
                     "ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) "
                     "values (1, 1, 1, 'ANA PACIENTE', -1, 1, 'F', '111.222.333-44', -1, -1, "
                     "0, 0, 0, 0, 1)");
        db().execute("insert into CL_ESPECIALIDADES (ID, DESCRICAO, ATIVO) values (1, 'ODONTO', 'S')");
        db().execute("insert into CL_ESPECIALIDADES (ID, DESCRICAO, ATIVO) values (2, 'CLINICA', 'S')");
        db().execute("insert into CL_PROFISSIONAIS (ID, ID_EMPRESA, ID_ESPECIALIDADE, NOME, ATIVO) "
                     "values (1, 1, 1, 'DRA. BEATRIZ', 'S')");
        db().execute("insert into CL_CONVENIO (ID, ID_EMPRESA, DESCRICAO, ATIVO) "
                     "values (1, 1, 'PARTICULAR', 'S')");
        // Payment form 17 is the one aTreatment writes into every treatment it creates. Its
        // description "A VISTA" is what the treatment sheet test later expects in FORMAPAGTO.
        db().execute("update or insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, DATA_ALT) "
                     "values (17, 1, 'A VISTA', current_timestamp) matching (ID, ID_EMPRESA)");
        // The tests reach the modules through these two global pointers, so each test gets fresh
        // instances with empty datasets. They are created after the master rows are in place, the
        // server module before the client one.
        DM_Clinica_Server = new TDM_Clinica_Server();
        DM_Client_Clinica = new TDM_Client_Clinica();
    }
    void TearDown() override
    {
        // Teardown mirrors setup: client module first, then the server module, and the base class
        // last, so both modules are gone before the base class does its own cleanup.
        delete DM_Client_Clinica;
        delete DM_Clinica_Server;
        DatabaseTest::TearDown();
    }
    // Only the key, date, time and status vary; company, patient, professional and agreement are
    // all 1 and the payment form is 17. Date and time are passed as ISO text for the database to
    // convert. The status is stored unchecked, which lets a test write an unknown code.
    void aTreatment(int id, const char *data, const char *hora, const char *status)
    {
        db().execute("insert into CL_TRATAMENTOS (ID, ID_EMPRESA, ID_CLIENTE, ID_PROFISSIONAL, "
                     "DATA, HORA, STATUS, ID_CONVENIO, ID_FORMAPAGAMENTO) values "
                     "(:pa0, 1, 1, 1, :pa1, :pa2, :pa3, 1, 17)",
                     {id, QString::fromLatin1(data), QString::fromLatin1(hora),
                      QString::fromLatin1(status)});
    }
    // Reads the row the dataset currently stands on, so the caller has to position it first with
    // locate or next, or rely on the first row after a query.
    static QString text(ClientDataSet *ds, const char *campo)
    {
        return ds->fieldByName(QString::fromLatin1(campo))->asString();
    }
};

TEST_F(ClinicaModule, RecordNumbersShowPaddedAndTheCompanyMaximumSpansSpecialities)
{
    // A company without any record number gives 0 and no error, so a caller can add one to the
    // result without a special case for the first patient.
    EXPECT_EQ(DM_Client_Clinica->MaxPronturarioClienteEmpresa(1), 0);
    db().execute("insert into CL_CLIENTE_NUM_PRONTUARIO (ID_CLIENTE, ID_EMPRESA, "
                 "ID_ESPECIALIDADE, NUMERO) values (1, 1, 1, 7)");
    db().execute("insert into CL_CLIENTE_NUM_PRONTUARIO (ID_CLIENTE, ID_EMPRESA, "
                 "ID_ESPECIALIDADE, NUMERO) values (1, 1, 2, 12345)");
    // The selection reports whether it found rows and leaves them in the dataset read below. The
    // rows are then looked up with locate, so the test does not depend on the order in which the
    // specialities arrive.
    ASSERT_TRUE(DM_Client_Clinica->SelecionaNumeroProntuarioCLiente(1, 1));
    ClientDataSet *ds = DM_Client_Clinica->cdsCL_CLiente_NUm_Prontuario;
    ASSERT_TRUE(ds->locate("ID_ESPECIALIDADE", 1));
    EXPECT_EQ(text(ds, "xNumero"), QStringLiteral("0007"));
    ASSERT_TRUE(ds->locate("ID_ESPECIALIDADE", 2));
    EXPECT_EQ(text(ds, "xNumero"), QStringLiteral("12345"));
    // The maximum runs over both specialities, so it is 12345 and not the 7 of speciality 1. It
    // stays within the company: company 2 has no numbers and still gives 0.
    EXPECT_EQ(DM_Client_Clinica->MaxPronturarioClienteEmpresa(1), 12345);
    EXPECT_EQ(DM_Client_Clinica->MaxPronturarioClienteEmpresa(2), 0);
    // One number per speciality.
    EXPECT_ANY_THROW(db().execute("insert into CL_CLIENTE_NUM_PRONTUARIO (ID_CLIENTE, "
                                  "ID_EMPRESA, ID_ESPECIALIDADE, NUMERO) values (1, 1, 1, 8)"));
    EXPECT_FALSE(DM_Client_Clinica->SelecionaNumeroProntuarioCLiente(2, 1));
}

TEST_F(ClinicaModule, ProceduresShowTheirActiveFlagAndAreListedOnlyWhenAllIsActiveAndPriced)
{
    // The two procedures differ in their ATIVO flag. The general list must show both, with the
    // flag as text, while the later query for a professional and an agreement applies further
    // conditions.
    db().execute("insert into CL_GRUPO_PROCEDIMENTO (ID, DESCRICAO, ATIVO) values (1, 'GERAL', 'S')");
    db().execute("insert into CL_PROCEDIMENTO (ID, ID_EMPRESA, DESCRICAO, ATIVO, "
                 "ID_GRUPO_PROCEDIMENTO, MENSALIDADE) values (1, 1, 'LIMPEZA', 'S', 1, 'N')");
    db().execute("insert into CL_PROCEDIMENTO (ID, ID_EMPRESA, DESCRICAO, ATIVO, "
                 "ID_GRUPO_PROCEDIMENTO, MENSALIDADE) values (2, 1, 'CANAL', 'N', 1, 'N')");
    // The last two arguments are pieces of SQL appended to the query, which is why the order
    // clause starts with a blank. Ordering by ID makes the active procedure 1 the first row and
    // the inactive 2 the second, as the steps below assume.
    ASSERT_TRUE(DM_Client_Clinica->LocalicarProcedimentos(1, "", " order by ID"));
    ClientDataSet *ds = DM_Client_Clinica->cdsCL_Procedimento;
    EXPECT_EQ(text(ds, "xAtivo"), QStringLiteral("Sim"));
    ds->next();
    EXPECT_EQ(text(ds, "xAtivo"), QStringLiteral("Não"));

    // This row ties procedure 1 to the professional with a commission of 40. It is necessary but
    // not enough: the query still finds nothing until the agreement has a price for the procedure.
    db().execute("insert into CL_PROFISSIONAIS_PROCEDIMENTOS (ID_PROFISSIONAL, ID_EMPRESA, "
                 "ID_PROCEDIMENTO, COMISSAO) values (1, 1, 1, 40)");
    // Not yet priced under the agreement.
    EXPECT_FALSE(DM_Client_Clinica->ConsultaProcedimentos(1, 1, 1, "", ""));
    // With the price in place the same call succeeds, and the 80 shown as valor_procedimento can
    // only come from this row, since the procedure itself was inserted without a price.
    db().execute("insert into CL_PROCEDIMENTOS_CONVENIO (ID_PROCEDIMENTO, ID_EMPRESA, "
                 "ID_CONVENIO, VALOR) values (1, 1, 1, 80)");
    ASSERT_TRUE(DM_Client_Clinica->ConsultaProcedimentos(1, 1, 1, "", ""));
    EXPECT_DOUBLE_EQ(DM_Client_Clinica->cdsConsProcedimentos->fieldByName("valor_procedimento")
                         ->asFloat(),
                     80);
    // The agreement's own flag counts as well. Procedure, professional link and price are all
    // still there, yet switching the agreement off empties the list.
    db().execute("update CL_CONVENIO set ATIVO = 'N' where ID = 1");
    EXPECT_FALSE(DM_Client_Clinica->ConsultaProcedimentos(1, 1, 1, "", ""));
}

TEST_F(ClinicaModule, ThePatientsTreatmentsOfAPeriodWithTheirStatusText)
{
    // The keys run against the dates on purpose: treatment 2 is earlier than treatment 1. Finding
    // ID 2 in the first row therefore proves ordering by date and not by key. Treatment 3 lies
    // before the period and must be missing from the count.
    aTreatment(1, "2025-06-10", "10:45:00", "S");
    aTreatment(2, "2025-06-01", "08:00:00", "X");
    aTreatment(3, "2024-01-01", "08:00:00", "F");
    ASSERT_TRUE(DM_Client_Clinica->LocalizarTratamentosClienteData(1, 1, QDate(2025, 1, 1),
                                                                   QDate(2025, 12, 31)));
    ClientDataSet *ds = DM_Client_Clinica->cdsConsTratamentos;
    ASSERT_EQ(ds->recordCount(), 2);
    EXPECT_EQ(ds->fieldByName("ID")->asInteger(), 2);
    // STATUS holds the readable text in place of the stored code. The first row was saved with
    // "X", which has no text, so the column is empty here and does not show the raw letter.
    EXPECT_EQ(text(ds, "STATUS"), QString());
    EXPECT_EQ(text(ds, "CPFCNPJ"), QStringLiteral("111.222.333-44"));
    ds->next();
    EXPECT_EQ(text(ds, "STATUS"), QStringLiteral("Sala de Espera"));
    EXPECT_EQ(text(ds, "NOMEPROF"), QStringLiteral("DRA. BEATRIZ"));
    EXPECT_FALSE(DM_Client_Clinica->LocalizarTratamentosClienteData(2, 1, QDate(2025, 1, 1),
                                                                    QDate(2025, 12, 31)));
}

TEST_F(ClinicaModule, ItemNumbersFollowTheHighestOfTheTreatment)
{
    aTreatment(1, "2025-06-10", "10:45:00", "A");
    aTreatment(2, "2025-06-10", "11:45:00", "A");
    // The method returns the next number to use, not the highest one in use. A treatment that has
    // no items yet therefore starts at 1.
    EXPECT_EQ(DM_Client_Clinica->MaximoTratamentoItem(1, 1), 1);
    db().execute("insert into CL_GRUPO_PROCEDIMENTO (ID, DESCRICAO, ATIVO) values (1, 'GERAL', 'S')");
    db().execute("insert into CL_PROCEDIMENTO (ID, ID_EMPRESA, DESCRICAO, ATIVO, "
                 "ID_GRUPO_PROCEDIMENTO) values (1, 1, 'LIMPEZA', 'S', 1)");
    // The gap after 2 is deliberate. Highest plus one gives 6, whereas counting the rows would
    // give 4 and filling the gap would give 3.
    for (int item : {1, 2, 5})
        db().execute("insert into CL_TRATAMENTOITEM (ID, ID_TRATAMENTO, ID_EMPRESA, "
                     "ID_PROCEDIMENTO, VALOR) values (:pa0, 1, 1, 1, 10)",
                     {item});
    EXPECT_EQ(DM_Client_Clinica->MaximoTratamentoItem(1, 1), 6);
    // Only item 2 gets a tooth, so the query by tooth 11 must return one of the three items. The
    // status "E" written here comes back as "Executado" in xStatusProc.
    db().execute("update CL_TRATAMENTOITEM set STATUS_PROC = 'E', DENTE = 11 where ID = 2");
    ASSERT_TRUE(DM_Client_Clinica->ConsultaTramentosItensPorDente(1, 1, 11));
    EXPECT_EQ(DM_Client_Clinica->cdsConsTratamentosItens->recordCount(), 1);
    EXPECT_EQ(text(DM_Client_Clinica->cdsConsTratamentosItens, "xStatusProc"), "Executado");
    EXPECT_EQ(text(DM_Client_Clinica->cdsConsTratamentosItens, "DESCRICAO"), "LIMPEZA");
    EXPECT_FALSE(DM_Client_Clinica->ConsultaTramentosItensPorDente(1, 1, 12));
    // Numbering is separate for each treatment: the items up to 5 belong to treatment 1, so
    // treatment 2 still starts at 1.
    EXPECT_EQ(DM_Client_Clinica->MaximoTratamentoItem(2, 1), 1);
}

TEST_F(ClinicaModule, DeletingTheCashMovementsTakesEveryLinkedOneWhileTheCashBookIsOpen)
{
    // The setting is changed directly in the table, so the session's settings dataset is closed
    // next. Otherwise it could go on serving rows it loaded before the update.
    db().execute("update CONFIGURACOES_GERAIS set UTILIZA_CAIXA_TESOURARIA = 'S'");
    clientSession().cdsConfiguracoesGerais->close();
    db().execute("insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA) "
                 "values (5, 1, 1, '2025-06-10', 'T')");
    aTreatment(1, "2025-06-10", "10:45:00", "F");
    aTreatment(2, "2025-06-10", "11:45:00", "F");
    // Movements 901 and 902 will be linked to treatment 1 and 903 to treatment 2. The third one is
    // the control that shows the deletion does not reach beyond the treatment asked for.
    for (int mov : {901, 902, 903})
        db().execute("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, "
                     "DESCRICAO) values (:pa0, 1, 0, 1, 'CONSULTA')",
                     {mov});
    for (auto [trat, mov] : {std::pair{1, 901}, std::pair{1, 902}, std::pair{2, 903}})
        db().execute("insert into CL_TRATAMENTO_CAIXA_MOVIMENTO (ID_TRATAMENTO, "
                     "ID_CAIXA_MOVIMENTO, ID_EMPRESA, ID_PLANO_CONTA, ID_CAIXA, VALOR) "
                     "values (:pa0, :pa1, 1, 1, 0, 50)",
                     {trat, mov});
    // The cash book above was entered with a date only. Passing 18:00 on the same day shows that
    // the search for an open cash book goes by day and is not upset by the time.
    const QDateTime dia(QDate(2025, 6, 10), QTime(18, 0));

    // Another day has no cash book of the user: told, and nothing goes.
    EXPECT_THROW(DM_Client_Clinica->ExcluirTratam_Caixa_Movimento(1, 1, 1, dia.addDays(1)),
                 AbortError);
    // A missing cash book ends in an AbortError after the user has been told, unlike a database
    // error, which the method reports by returning false. Callers have to expect both.
    EXPECT_TRUE(messages->contains("Atenção o Caixa precisa ser aberto para este Dia e Usuário."));
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "ID in (901, 902, 903)"), 3);

    // A movement the database refuses: false, and every movement stays.
    db().execute("create exception E_MOV_CONFERIDO 'Movimento conferido'");
    // The trigger refuses only movement 902, so 901 may already have been deleted when the error
    // comes. Finding both afterwards shows that the whole deletion is undone and not just the
    // failing step.
    db().execute("create trigger TR_MOV_CONFERIDO for CAIXA_MOVIMENTO before delete as "
                 "begin if (old.ID = 902) then exception E_MOV_CONFERIDO; end");
    // The list still holds the warning of the previous attempt. Clearing it makes sure that the
    // text checked next was shown by this call.
    messages->clear();
    EXPECT_FALSE(DM_Client_Clinica->ExcluirTratam_Caixa_Movimento(1, 1, 1, dia));
    EXPECT_TRUE(messages->contains("Movimento conferido"));
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "ID in (901, 902)"), 2);
    // The obstacle has to go before the same call is repeated, so that the next attempt can
    // succeed with unchanged data.
    db().execute("drop trigger TR_MOV_CONFERIDO");

    messages->clear();
    // A successful run removes the movements and also their link rows, while movement 903 of the
    // other treatment survives.
    EXPECT_TRUE(DM_Client_Clinica->ExcluirTratam_Caixa_Movimento(1, 1, 1, dia));
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "ID in (901, 902)"), 0);
    EXPECT_EQ(count("CL_TRATAMENTO_CAIXA_MOVIMENTO", "ID_TRATAMENTO = 1"), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "ID = 903"), 1);
    // Nothing left to delete is no failure.
    EXPECT_TRUE(DM_Client_Clinica->ExcluirTratam_Caixa_Movimento(1, 1, 1, dia));
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
}

// Treatment 1 with three payments, a receivable linked to it and another document's receivable
// carrying the same number; treatment 2 with a payment of its own.
class ClinicaPostings : public ClinicaModule
{
protected:
    // Extends the base fixture, so the patient, the professional and the modules exist before the
    // postings are written. The order below follows the keys: user and payment type first, then
    // treatments, payments, receivables and the link.
    void SetUp() override
    {
        ClinicaModule::SetUp();
        // SALVAR_LOG is set to 'S' because the tests of this fixture count rows in LOG after a
        // deletion. The settings dataset is closed afterwards so that the session reads the
        // changed row on next use.
        db().execute("update or insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA, SALVAR_LOG) "
                     "values (1, 1, 'S') matching (ID)");
        clientSession().cdsConfiguracoesGerais->close();
        clientSession().idEmpresa_DM = 1;
        // User 7 appears in two roles: as the user stored on the receivables, and as the one the
        // tests pass to the deletion methods and then look for in the audit rows.
        db().execute("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, ATIVO, "
                     "ADMINISTRADOR, IND_AUTORIZACAO, DT_ALT) values (7, 1, 'JOANA', 'JOANA', "
                     "'x', 'S', 'S', 'N', current_date)");
        aPaymentType(101, "CARTAO", 2.5);
        aTreatment(1, "2025-06-10", "10:45:00", "F");
        aTreatment(2, "2025-06-11", "10:45:00", "F");
        // Treatment 1 gets 50, 30 and 20, which add up to 100, and treatment 2 gets 70. All four
        // use payment type 101, so the payments report later sums them into one group of 170.
        for (auto [id, trat, valor] : {std::tuple{1, 1, 50}, std::tuple{2, 1, 30},
                                       std::tuple{3, 1, 20}, std::tuple{4, 2, 70}})
            db().execute("insert into CL_TRATAMENTOPAGTO (ID, ID_TRATAMENTO, ID_EMPRESA, "
                         "ID_TIPOPAGAMENTO, VALOR, DATA) values (:pa0, :pa1, 1, 101, :pa2, "
                         "'2025-06-10')",
                         {id, trat, valor});
        // Both receivables carry NUM_NOTA 1, equal to the treatment's key, and only 101 is linked.
        // A deletion that went by the number instead of the link would also take 102.
        aReceivable(101, 1, 100);
        aReceivable(102, 1, 300);
        // The last argument is the treatment item. The commission report depends on it to get from
        // a received payment back to the item and its procedure.
        link(1, 101, 1);
    }
    // The fee is a percentage of the payment, not an amount: 2.5 on a payment of 100 takes off
    // 2.50. Only key, description and fee matter to the tests, so the other columns are fixed.
    void aPaymentType(int id, const char *descricao, double tarifa)
    {
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, "
                     "ID_NFCE_BANDEIRACARTAO, VINCULADO, GERAR_A_RECEBER, SOMAR_CAIXA, "
                     "CHAMA_CAD_CHEQUE_EXTERNO, GERAR_COBRANCA, TARIFA_CARTAO) "
                     "values (:pa0, :pa1, 1, 1, 'N', 'S', 'N', 'N', 'N', :pa2)",
                     {id, QString::fromLatin1(descricao), tarifa});
    }
    // The receivable starts unpaid, with all totals at zero, and belongs to user 7. The fixed
    // dates and type matter because the audit text of the deletion is compared in full.
    void aReceivable(int id, int numNota, double valor)
    {
        db().execute("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_VENDEDOR, "
                     "ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, "
                     "PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO, "
                     "TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, "
                     "QTD_PAGTOS) values (:pa0, 1, 1, 1, 1, 0, 7, 'C', :pa1, 1, 1, '2025-06-10', "
                     "'2025-07-10', :pa2, 0, 0, 0, 0, 0, 0, 0)",
                     {id, numNota, valor});
    }
    void link(int tratamento, int receber, int item)
    {
        db().execute("insert into CL_TRATAM_LANCTO_A_REC (ID_TRATAMENTO, ID_EMPRESA, "
                     "ID_LANCAMENTO_A_RECEBER, ID_TRATAMENTO_ITEM) values (:pa0, 1, :pa1, :pa2)",
                     {tratamento, receber, item});
    }
};

TEST_F(ClinicaPostings, ATreatmentsPaymentsGoWithTheirAuditRows)
{
    // Three payments are removed in one call, and each leaves its own audit row naming the user
    // passed in. The payment of treatment 2 must remain.
    EXPECT_TRUE(DM_Client_Clinica->ExcluirRegTratamPagamentos(1, 7));
    EXPECT_EQ(count("CL_TRATAMENTOPAGTO", "ID_TRATAMENTO = 1"), 0);
    EXPECT_EQ(count("CL_TRATAMENTOPAGTO", "ID_TRATAMENTO = 2"), 1);
    EXPECT_EQ(count("LOG", "ACAO = 'D' and TABELA = 'Tratamento Pagamentos' and ID_USUARIO = 7"),
              3);
    // The rows are ordered by ID so that the first one is the audit of payment 1. The text is
    // compared exactly: the date is written as day/month/year, and the amount of 50 has no
    // decimals.
    EXPECT_EQ(scalar("select first 1 CAMPOS from LOG where ACAO = 'D' order by ID").toString(),
              "ID=1 | ID_TRATAMENTO=1 | ID_TIPOPAGAMENTO=101 | DATA=10/06/2025 | VALOR=50");
    // Nothing left: false, and no further audit row.
    EXPECT_FALSE(DM_Client_Clinica->ExcluirRegTratamPagamentos(1, 7));
    EXPECT_EQ(count("LOG", "ACAO = 'D'"), 3);
}

TEST_F(ClinicaPostings, ARefusedPaymentLeavesRowsAndAuditAsTheyWere)
{
    db().execute("create exception E_PAGTO_CONFERIDO 'Pagamento conferido'");
    // The refusal hits payment 3 only, so payments 1 and 2 can already have been deleted and
    // logged by then. The counts of 3 and 0 below hold only if rows and audit entries are undone
    // together.
    db().execute("create trigger TR_PAGTO_CONFERIDO for CL_TRATAMENTOPAGTO before delete as "
                 "begin if (old.ID = 3) then exception E_PAGTO_CONFERIDO; end");
    EXPECT_FALSE(DM_Client_Clinica->ExcluirRegTratamPagamentos(1, 7));
    EXPECT_EQ(count("CL_TRATAMENTOPAGTO", "ID_TRATAMENTO = 1"), 3);
    EXPECT_EQ(count("LOG", "ACAO = 'D'"), 0);
    EXPECT_TRUE(messages->contains("Pagamento conferido"));
}

TEST_F(ClinicaPostings, OnlyTheLinkedReceivablesGoAndTheLinksFollowThem)
{
    EXPECT_TRUE(DM_Client_Clinica->ExcluirRegTratamAReceber(1, 7));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER", "ID = 101"), 0);
    // There is no condition here: the fixture creates a single link, so the table has to be empty
    // once the receivable is gone.
    EXPECT_EQ(count("CL_TRATAM_LANCTO_A_REC"), 0);
    // Another document's receivable with the treatment's number stays.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER", "ID = 102"), 1);
    // The comparison is exact, including the blank before the equals sign after NUM_NOTA.
    // NUM_DOCUMENTO was never filled by the fixture and appears with nothing after the sign, so an
    // empty field is still listed.
    EXPECT_EQ(scalar("select CAMPOS from LOG where ACAO = 'D' and TABELA = "
                     "'Lançamentos A Receber'")
                  .toString(),
              "ID=101 | NUM_NOTA =1 | ID_TIPO_DOCUMENTO=1 | ID_CHEQUE_EXT=0 | ID_USUARIO=7 | "
              "TIPO_LANCAMENTO=C | PARCELA=1 | DT_VENCIMENTO=10/07/2025 | VALOR=100 | "
              "NUM_DOCUMENTO=");
    // Treatment 2 has no linked receivable. As with the payments, nothing to delete is reported as
    // false, in contrast to the cash movements, where it counts as success.
    EXPECT_FALSE(DM_Client_Clinica->ExcluirRegTratamAReceber(2, 7));
}

TEST_F(ClinicaPostings, UnlinkingKeepsTheReceivablesAndWritesNoAudit)
{
    // Only the link row goes. The method takes a user like its siblings, but no audit row is
    // expected, since the receivable itself is kept. A second call finds no link and returns
    // false.
    EXPECT_TRUE(DM_Client_Clinica->ExcluirVinculoTratamAReceber(1, 7));
    EXPECT_EQ(count("CL_TRATAM_LANCTO_A_REC"), 0);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER", "ID = 101"), 1);
    EXPECT_EQ(count("LOG", "ACAO = 'D'"), 0);
    EXPECT_FALSE(DM_Client_Clinica->ExcluirVinculoTratamAReceber(1, 7));
}

TEST_F(ClinicaModule, TheRegistryPagesListTheLastYearsTreatmentsAndProposeTheNextRecordNumber)
{
    // The page works out its default period from the current date, so the treatments are placed
    // relative to today. Fixed dates would drift out of the period: 30 days back must fall inside
    // it, and 400 days back outside.
    const QDate hoje = QDate::currentDate();
    aTreatment(1, qPrintable(hoje.addDays(-30).toString(Qt::ISODate)), "10:00:00", "F");
    aTreatment(2, qPrintable(hoje.addDays(-400).toString(Qt::ISODate)), "10:00:00", "F");
    AbaTratamentos tratamentos;
    tratamentos.resize(kPageArea);
    tratamentos.show();
    // The page receives only the patient's key and fills the shared client module. The results are
    // therefore checked in the module's dataset and not in the page's widgets.
    tratamentos.mostrarCliente(1);
    screenshotIfAsked(&tratamentos, "aba_tratamentos_clinica");
    ClientDataSet *lista = DM_Client_Clinica->cdsConsTratamentos;
    ASSERT_EQ(lista->recordCount(), 1);
    EXPECT_EQ(lista->fieldByName("ID")->asInteger(), 1);
    // A wider period through the page's own button.
    UserInput::typeDate(tratamentos.dtpInicioTratamento, hoje.addYears(-2));
    // The button is found by its object name, so renaming it would break the test. With the start
    // two years back, the treatment of 400 days ago joins the list and the count rises to 2.
    UserInput::clickOn(tratamentos.findChild<QPushButton *>("sbFiltrarTratamentos"));
    EXPECT_EQ(lista->recordCount(), 2);

    db().execute("insert into CL_CLIENTE_NUM_PRONTUARIO (ID_CLIENTE, ID_EMPRESA, "
                 "ID_ESPECIALIDADE, NUMERO) values (1, 1, 2, 41)");
    AbaProntuario prontuario;
    prontuario.resize(kPageArea);
    prontuario.show();
    prontuario.mostrarCliente(1);
    ClientDataSet *numeros = DM_Client_Clinica->cdsCL_CLiente_NUm_Prontuario;
    ASSERT_EQ(numeros->recordCount(), 1);
    EXPECT_EQ(text(numeros, "xNumero"), QStringLiteral("0041"));
    // The name comes from a lookup field, which needs the specialities to be loaded. The test does
    // not load them itself here, unlike the test of the printed form.
    EXPECT_EQ(text(numeros, "lookEspecialidade"), QStringLiteral("CLINICA"));
    // Inserting opens a new row with a proposed number: the highest so far is 41, so 42 is
    // expected. The number is read from the dataset's current row, before anything is saved.
    QTest::mouseClick(prontuario.findChild<QPushButton *>("sbProntuarioInserir"), Qt::LeftButton);
    EXPECT_EQ(numeros->fieldByName("NUMERO")->asInteger(), 42);
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
}

TEST_F(ClinicaModule, TheRecordNumberFormPrintsTheNumberAndThePatient)
{
    clientSession().idEmpresa_DM = 1;
    // The form takes no patient as an argument. The patient has to be selected in the shared
    // lookups beforehand for the name to be printed.
    ASSERT_TRUE(partyLookups().SelecionaClienteID(1));
    db().execute("insert into CL_CLIENTE_NUM_PRONTUARIO (ID_CLIENTE, ID_EMPRESA, "
                 "ID_ESPECIALIDADE, NUMERO) values (1, 1, 1, 7)");
    // The specialities are loaded before the record numbers so that the speciality can be printed
    // by its name, "ODONTO", and not just its key.
    DM_Client_Clinica->LocalizarEspecialidades("", "");
    ASSERT_TRUE(DM_Client_Clinica->SelecionaNumeroProntuarioCLiente(1, 1));
    TfrmRelClienteNumProntuario rel;
    const QString pdf = m_dir.filePath("prontuario.pdf");
    // The document is rendered, written as a PDF and read back as text. This checks what ends up
    // on the paper, including the number padded to "0007".
    const Report::Document doc = rel.Renderizar();
    ASSERT_TRUE(doc.toPdf(pdf));
    // The page image is saved only when the environment variable names a folder; a normal run
    // skips this, and the checks do not depend on it.
    if (const QString pasta = qEnvironmentVariable("BRENTA_SCREENSHOTS"); !pasta.isEmpty())
        doc.pageImage(0, 96).save(QDir(pasta).filePath("rel_numero_prontuario.png"));
    const QString texto = pdfTextOf(pdf);
    EXPECT_TRUE(texto.contains("Número do Prontuário")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("0007")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("ANA PACIENTE")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("ODONTO")) << texto.toStdString();
}

// The postings above, plus two items of treatment 1 (LIMPEZA 80 less 5, 40), the
// professional's 40 % on the procedure, the agreement's 10 % and a receipt of 100 paid by a
// card with a 2,5 % fee on the receivable linked to item 1.
class ClinicaRelatorios : public ClinicaPostings
{
protected:
    void SetUp() override
    {
        ClinicaPostings::SetUp();
        db().execute("insert into CL_GRUPO_PROCEDIMENTO (ID, DESCRICAO, ATIVO) "
                     "values (1, 'GERAL', 'S')");
        db().execute("insert into CL_PROCEDIMENTO (ID, ID_EMPRESA, DESCRICAO, ATIVO, "
                     "ID_GRUPO_PROCEDIMENTO, MENSALIDADE) values (1, 1, 'LIMPEZA', 'S', 1, 'N')");
        // The total is written by hand and has to agree with the items inserted next: 80 less 5
        // plus 40 makes 115. Changing an item means changing this figure too.
        db().execute("update CL_TRATAMENTOS set VALOR_TOTAL = 115 where ID = 1");
        for (auto [item, valor, desconto] : {std::tuple{1, 80, 5}, std::tuple{2, 40, 0}})
            db().execute("insert into CL_TRATAMENTOITEM (ID, ID_TRATAMENTO, ID_EMPRESA, "
                         "ID_PROCEDIMENTO, VALOR, VALOR_DESCONTO) values (:pa0, 1, 1, 1, :pa1, "
                         ":pa2)",
                         {item, valor, desconto});
        db().execute("insert into CL_PROFISSIONAIS_PROCEDIMENTOS (ID_PROFISSIONAL, ID_EMPRESA, "
                     "ID_PROCEDIMENTO, COMISSAO) values (1, 1, 1, 40)");
        db().execute("update CL_CONVENIO set COMISSAO = 10 where ID = 1");
        // The two values of 101 are different keys: the first is the receivable linked to item 1,
        // the second the card payment type. The receipt is dated 15 June, so it falls within the
        // June period the reports use.
        db().execute("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, "
                     "ID_TIPO_PAGAMENTO, ID_EMPRESA, ID_USUARIO, PARCELA_PG, "
                     "ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR) "
                     "values (1, 101, 101, 1, 7, 1, 0, 0, '2025-06-15', 100)");
    }
    // Unlike patient 1 of the base fixture, these patients are created active, so they can appear
    // in lists restricted to active patients.
    void aPatient(int id, const char *nome)
    {
        db().execute("insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, ID_MUNICIPIO, "
                     "ID_VENDEDOR, PF_PJ, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, "
                     "ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS, ATIVO) "
                     "values (:pa0, 1, 1, :pa1, -1, 1, 'F', -1, -1, 0, 0, 0, 0, 1, 'S')",
                     {id, QString::fromLatin1(nome)});
    }
    // aTreatment always writes patient 1, so the treatment is moved to the wanted patient
    // afterwards. That patient must already exist.
    void aTreatmentOf(int id, int paciente, const char *data)
    {
        aTreatment(id, data, "09:00:00", "F");
        db().execute("update CL_TRATAMENTOS set ID_CLIENTE = :pa0 where ID = :pa1", {paciente, id});
    }
    static double real(ClientDataSet *ds, const char *campo)
    {
        return ds->fieldByName(QString::fromLatin1(campo))->asFloat();
    }
    // The period is given with times. The end is set to 23:59 so that entries made during 30 June
    // are still inside.
    const QDateTime junho = QDateTime(QDate(2025, 6, 1), QTime(0, 0));
    const QDateTime fimJunho = QDateTime(QDate(2025, 6, 30), QTime(23, 59));
};

TEST_F(ClinicaRelatorios, TheTreatmentSheetHasARowPerItemWithFloatCopiesForTheTotals)
{
    ASSERT_TRUE(DM_Client_Clinica->RelTratamento(1, 1));
    ClientDataSet *ds = DM_Client_Clinica->cdsRelTratamentos;
    // Two items give two rows. Values of the item such as 80 and 5 belong to the row, while the
    // total of 115 belongs to the treatment and is repeated on each row, so adding it up over the
    // rows would double it.
    ASSERT_EQ(ds->recordCount(), 2);
    EXPECT_EQ(text(ds, "DESC_TRATAMENTO"), QStringLiteral("LIMPEZA"));
    EXPECT_EQ(text(ds, "FORMAPAGTO"), QStringLiteral("A VISTA"));
    EXPECT_EQ(text(ds, "NOME_PROFISSIONAL"), QStringLiteral("DRA. BEATRIZ"));
    EXPECT_DOUBLE_EQ(real(ds, "xValor"), 80);
    EXPECT_DOUBLE_EQ(real(ds, "xVl_Desconto"), 5);
    EXPECT_DOUBLE_EQ(real(ds, "xValorTotal"), 115);
    // A treatment without items has no sheet.
    EXPECT_FALSE(DM_Client_Clinica->RelTratamento(2, 1));

    // The condition is appended to an existing where clause, hence the leading " and", and it uses
    // the query's own aliases T and I. The result lands in the same dataset as the single sheet,
    // which is why ds is read again.
    ASSERT_TRUE(DM_Client_Clinica->RelTratamentosDetalhado(" and T.ID_EMPRESA = 1",
                                                           " order by T.ID, I.ID", junho,
                                                           fimJunho));
    EXPECT_EQ(ds->recordCount(), 2);
    ASSERT_TRUE(DM_Client_Clinica->RelTratamentosSimples("", " order by T.ID", junho, fimJunho));
    // The simple report has one row per treatment, not per item, so treatment 2 appears although
    // it has no items. Ordering by T.ID puts treatment 1 with its 115 first.
    ClientDataSet *simples = DM_Client_Clinica->cdsRelTratamentoSimples;
    ASSERT_EQ(simples->recordCount(), 2);
    EXPECT_DOUBLE_EQ(real(simples, "xValor_Total"), 115);
}

TEST_F(ClinicaRelatorios, TheCommissionComesOffWhatIsLeftAfterTheAgreementAndTheCardFee)
{
    // The row is reached from the receipt through receivable 101 and its link to item 1, then
    // through the procedure to the professional's commission. Item 2 has no linked receivable and
    // gives no row.
    ASSERT_TRUE(DM_Client_Clinica->RelComissaoPagot(junho, fimJunho, 1, ""));
    ClientDataSet *ds = DM_Client_Clinica->cdsRelComissaoPagto;
    ASSERT_EQ(ds->recordCount(), 1);
    EXPECT_EQ(ds->fieldByName("TRATAMENTO")->asInteger(), 1);
    EXPECT_EQ(ds->fieldByName("ID_ITEM")->asInteger(), 1);
    EXPECT_EQ(text(ds, "DESCR_PROCEDIMENTO"), QStringLiteral("LIMPEZA"));
    // The basis is the 100 actually received, not the item's price of 80. From it 10 and 2.5 per
    // cent come off, leaving 87.5, and 40 per cent of that is 35.
    EXPECT_DOUBLE_EQ(real(ds, "xValor"), 100);
    EXPECT_DOUBLE_EQ(real(ds, "xSomaComTar"), 12.5);
    EXPECT_DOUBLE_EQ(real(ds, "xLiquido"), 87.5);
    EXPECT_DOUBLE_EQ(real(ds, "xValorPagar"), 35);
    // Receipts outside the period, or a professional without a commission on the procedure,
    // give no row.
    EXPECT_FALSE(DM_Client_Clinica->RelComissaoPagot(junho.addMonths(1), fimJunho.addMonths(1), 1,
                                                     ""));
    // Without the commission row the receipt disappears from the report altogether; it is not
    // listed with a commission of zero.
    db().execute("delete from CL_PROFISSIONAIS_PROCEDIMENTOS");
    EXPECT_FALSE(DM_Client_Clinica->RelComissaoPagot(junho, fimJunho, 1, ""));
}

TEST_F(ClinicaRelatorios, PaymentsAreSummedByTypeNetOfTheCardFee)
{
    aPaymentType(102, "DEBITO", 3);
    // Two payments of the new type show both the summing and the fee: 120 plus 80 gives 200 gross,
    // and 3 per cent, or 6, comes off to leave 194.
    for (auto [id, valor] : {std::pair{5, 120}, std::pair{6, 80}})
        db().execute("insert into CL_TRATAMENTOPAGTO (ID, ID_TRATAMENTO, ID_EMPRESA, "
                     "ID_TIPOPAGAMENTO, VALOR, DATA) values (:pa0, 2, 1, 102, :pa1, "
                     "'2025-06-11')",
                     {id, valor});
    ASSERT_TRUE(DM_Client_Clinica->RelTratamentosPagtos(junho, fimJunho, 1, ""));
    ClientDataSet *ds = DM_Client_Clinica->cdsRelTipoPagtos;
    ASSERT_EQ(ds->recordCount(), 2);
    ASSERT_TRUE(ds->locate("DESCRICAO", "DEBITO"));
    EXPECT_DOUBLE_EQ(real(ds, "VALORBRUTO"), 200);
    EXPECT_DOUBLE_EQ(real(ds, "xValorLiquido"), 194);
    // The caller's condition narrows the payments before they are summed.
    ASSERT_TRUE(DM_Client_Clinica->RelTratamentosPagtos(junho, fimJunho, 1,
                                                        " and PG.ID_TRATAMENTO = 2"));
    // Under the condition only payment 4 of treatment 2 is left for this type, so the sum is 70.
    // Summing first and filtering later would still show 170.
    ASSERT_TRUE(ds->locate("DESCRICAO", "CARTAO"));
    EXPECT_DOUBLE_EQ(real(ds, "VALORBRUTO"), 70);
}

TEST_F(ClinicaRelatorios, TheCertificateEndsHalfAnHourLaterAndNeedsTheClinicSettings)
{
    db().execute("insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, CD_PREVIDENCIA) "
                 "values (900001, 'ADAMANTINA', 'ADAMANTINA', 'SP', 900001)");
    db().execute("update EMPRESA set ID_MUNICIPIO = 900001, NOMEFANTASIA = 'CLINICA SORRIR' "
                 "where ID = 1");
    // Purpose 0 is not inserted by the test; its description "Finalidade Padrão" must already be
    // in the test database. The value 2 in REPOUSODIASHORAS has no text in the certificate, while
    // 1, set further down, prints as "hora(s)".
    db().execute("update CL_TRATAMENTOS set ID_FINALIDADE = 0, REPOUSO = 3, "
                 "REPOUSODIASHORAS = 2 where ID = 1");
    // No clinic settings of the company: no document.
    EXPECT_FALSE(DM_Client_Clinica->RelAtestado(1, 1));
    // The 50 minutes stored here differ from thirty on purpose: HORA_FIM is expected at 11:15, so
    // the certificate's end does not follow the attendance length in the settings.
    db().execute("insert into CL_CONFIG (ID, ID_EMPRESA, MINUTOS_ATEND, CAMINHO_TIMBRE) "
                 "values (1, 1, 50, '/clinica/timbre.png')");
    ASSERT_TRUE(DM_Client_Clinica->RelAtestado(1, 1));
    ClientDataSet *ds = DM_Client_Clinica->cdsRelAtestados;
    EXPECT_EQ(text(ds, "HORA_FIM"), QStringLiteral("11:15"));
    EXPECT_EQ(text(ds, "REPOUSODIASHORAS"), QString());
    EXPECT_EQ(text(ds, "NOME_MUNIC"), QStringLiteral("ADAMANTINA/SP"));
    EXPECT_EQ(text(ds, "NOMEFANTASIA"), QStringLiteral("CLINICA SORRIR"));
    EXPECT_EQ(text(ds, "CAMINHO_TIMBRE"), QStringLiteral("/clinica/timbre.png"));
    EXPECT_EQ(text(ds, "FINALIDADE"), QStringLiteral("Finalidade Padrão"));
    db().execute("update CL_TRATAMENTOS set REPOUSODIASHORAS = 1 where ID = 1");
    // The report has to be run again to see the update, as the dataset keeps the rows it fetched
    // earlier. The pointer in ds stays the same and now shows the new row.
    ASSERT_TRUE(DM_Client_Clinica->RelAtestado(1, 1));
    EXPECT_EQ(text(ds, "REPOUSODIASHORAS"), QStringLiteral("hora(s)"));
}

TEST_F(ClinicaRelatorios, PatientsWhoHaveNotComeBackSinceTheStart)
{
    // The base fixture leaves this patient's flag unset. Setting it makes sure that patient 1 is
    // absent because of the later visit and not for want of the flag.
    db().execute("update CLIENTE set ATIVO = 'S' where ID = 1");
    aPatient(2, "BRUNO VOLTOU ANTES");
    aPatient(3, "CARLA UMA VEZ");
    aPatient(4, "DANIEL NUNCA VEIO");
    // Patient 2 has a visit before the start date and one on it, patient 3 only the one on it, and
    // patient 4 none. Patients 2 and 3 are expected; patient 4, who never came, is not.
    aTreatmentOf(10, 2, "2025-05-01");
    aTreatmentOf(11, 2, "2025-06-10");
    aTreatmentOf(12, 3, "2025-06-10");
    // Patient 1 came on the start date and again the day after: not listed.
    ASSERT_TRUE(DM_Client_Clinica->RelCLientesSemTratamentos(1, QDate(2025, 6, 10),
                                                             QDate(2025, 6, 30), "",
                                                             " order by C.ID"));
    ClientDataSet *ds = DM_Client_Clinica->cdsClientesSemTratamentos;
    ASSERT_EQ(ds->recordCount(), 2);
    EXPECT_EQ(ds->fieldByName("ID")->asInteger(), 2);
    // ULTIMODATA is the last visit before the start date, not the visit on that date. Patient 2
    // shows 1 May, and patient 3, with nothing earlier, shows null.
    EXPECT_EQ(ds->fieldByName("ULTIMODATA")->asDate(), QDate(2025, 5, 1));
    ds->next();
    EXPECT_EQ(ds->fieldByName("ID")->asInteger(), 3);
    EXPECT_TRUE(ds->fieldByName("ULTIMODATA")->isNull());
}

TEST_F(ClinicaRelatorios, PerPatientListsCarryTheTreatmentsKeysNewestFirst)
{
    db().execute("insert into CL_TRAT_ARQUIVOS (ID, ID_TRATAMENTO, ID_EMPRESA, LOCALARQUIVO, "
                 "DATA) values (1, 1, 1, '/docs/raio-x.png', '2025-06-20')");
    // File number 1 is used again because files are numbered within their treatment. Both files
    // also share a date that differs from the treatments' dates, so the checks can tell the file's
    // own key and date from those of the treatment.
    db().execute("insert into CL_TRAT_ARQUIVOS (ID, ID_TRATAMENTO, ID_EMPRESA, LOCALARQUIVO, "
                 "DATA) values (1, 2, 1, '/docs/exame.pdf', '2025-06-20')");
    ASSERT_TRUE(DM_Client_Clinica->SelecionaTratamentosArquivosPorCliente(1, 1));
    ClientDataSet *ds = DM_Client_Clinica->cdsCL_Trat_Arquivos;
    ASSERT_EQ(ds->recordCount(), 2);
    // ID and DATA are those of the treatment: 2 and 11 June, not the file's 1 and 20 June. The
    // later treatment comes first.
    EXPECT_EQ(ds->fieldByName("ID")->asInteger(), 2);
    EXPECT_EQ(ds->fieldByName("DATA")->asDate(), QDate(2025, 6, 11));
    EXPECT_EQ(text(ds, "LOCALARQUIVO"), QStringLiteral("/docs/exame.pdf"));
    ASSERT_TRUE(DM_Client_Clinica->HistoricoTratamentosArquivosPorCliente(1, 1));
    ClientDataSet *hist = DM_Client_Clinica->cdsConsHistoricoTratArq;
    EXPECT_EQ(hist->fieldByName("DATA")->asDate(), QDate(2025, 6, 11));
    hist->next();
    EXPECT_EQ(text(hist, "LOCALARQUIVO"), QStringLiteral("/docs/raio-x.png"));
    EXPECT_FALSE(DM_Client_Clinica->HistoricoTratamentosConsentimentoPorCliente(1, 1));
}

TEST_F(ClinicaRelatorios, TheDocumentsAgendaAndReturnsOfATreatment)
{
    db().execute("insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, CD_PREVIDENCIA) "
                 "values (900001, 'ADAMANTINA', 'ADAMANTINA', 'SP', 900001)");
    db().execute("update EMPRESA set ID_MUNICIPIO = 900001 where ID = 1");
    db().execute("update CLIENTE set ID_MUNICIPIO = 900001, ENDERECO = 'RUA A', "
                 "ENDERECONUM = '10', BAIRRO = 'CENTRO' where ID = 1");
    db().execute("insert into CL_CONFIG (ID, ID_EMPRESA, MINUTOS_ATEND) values (1, 1, 30)");
    // Consent type 0 already exists in the test database and is only given a description, which
    // the report and the lookup field both have to show.
    db().execute("update CL_CONSENTIMENTO set DESCRICAO = 'EXTRACAO' where ID = 0");
    db().execute("insert into CL_TRAT_CONSENTIMENTO (ID, ID_TRATAMENTO, ID_EMPRESA, "
                 "CONSENTIMENTO, ID_CONSENTIMENTO) values (1, 1, 1, 'Autorizo a extracao', 0)");
    db().execute("insert into CL_TRAT_SOLICITACOES (ID, ID_TRATAMENTO, ID_EMPRESA, SOLICITACAO) "
                 "values (1, 1, 1, 'Hemograma completo')");
    db().execute("insert into UNIDADEMEDIDA (ID, DESCRICAO) values (901, 'CAIXA')");
    // The prescription points to medicine 0 and carries the name as free text. The printed recipe
    // has to show that text, while the unit is resolved through its key 901 to "CAIXA".
    db().execute("insert into CL_TRAT_PRESCRICOES (ID, ID_TRATAMENTO, ID_EMPRESA, ID_MEDICAMENTO, "
                 "QUANTIDADE, POSOLOGIA, ID_UNIDADE, MEDICAMENTO) values (1, 1, 1, 0, '1', "
                 "'8 em 8 horas', 901, 'AMOXICILINA 500MG')");
    // The anamnesis is spread over three tables: the question, the patient's dated sheet and the
    // answer that joins the two. The report must bring question and answer together in one row.
    db().execute("insert into CL_PERGUNTASANAMNESE (ID, DESCRICAO, ATIVO) values (1, 'Alergias?', 'S')");
    db().execute("insert into CL_ANAMNESE_CLIENTE (ID, ID_EMPRESA, ID_CLIENTE, DATA) "
                 "values (1, 1, 1, '2025-06-10')");
    db().execute("insert into CL_ANAMNESE_CLI_PERG (ID_ANAMNESE, ID_EMPRESA, ID_PERGUNTA, RESPOSTA) "
                 "values (1, 1, 1, 'Nenhuma')");

    ASSERT_TRUE(DM_Client_Clinica->RelConsentimentos(1, 1, 1));
    EXPECT_EQ(text(DM_Client_Clinica->cdsRelConsentimentos, "DESCCONSENTIMENTO"), "EXTRACAO");
    EXPECT_EQ(text(DM_Client_Clinica->cdsRelConsentimentos, "OBSERVACAO"), "Autorizo a extracao");
    ASSERT_TRUE(DM_Client_Clinica->RelSolicitacoes(1, 1, 1));
    EXPECT_EQ(text(DM_Client_Clinica->cdsRelSolicitacoes, "NOME"), "DRA. BEATRIZ");
    EXPECT_EQ(text(DM_Client_Clinica->cdsRelSolicitacoes, "OBSERVACAO"), "Hemograma completo");
    // The third argument picks a single request of the treatment. Number 2 does not exist, so the
    // result is false even though the treatment has another request.
    EXPECT_FALSE(DM_Client_Clinica->RelSolicitacoes(1, 1, 2));
    ASSERT_TRUE(DM_Client_Clinica->RelReceituarioTodos(1, 1));
    ClientDataSet *receita = DM_Client_Clinica->cdsRelReceituario;
    EXPECT_EQ(text(receita, "MEDICAMENTO"), "AMOXICILINA 500MG");
    EXPECT_EQ(text(receita, "UNIDADE"), "CAIXA");
    EXPECT_EQ(text(receita, "NOME_MUNIC_CLI"), "ADAMANTINA/SP");
    EXPECT_TRUE(DM_Client_Clinica->RelReceituario(1, 1, 1));
    ASSERT_TRUE(DM_Client_Clinica->RelAnamneseCliente(1, 1));
    EXPECT_EQ(text(DM_Client_Clinica->cdsRelAnamneseCLiente, "PERGUNTA_ANAMNESE"), "Alergias?");
    EXPECT_EQ(text(DM_Client_Clinica->cdsRelAnamneseCLiente, "RESPOSTA"), "Nenhuma");

    // The treatment's own lists and the patient's history of them, with their lookups.
    referenceLookups().cdsUnidadeMedida->close();
    // Unit 901 was inserted by SQL, possibly after the shared list was loaded. Only reopening the
    // list lets lookUnidade find it.
    referenceLookups().cdsUnidadeMedida->open();
    // The consent types are loaded before the treatment's consents, because lookConsentimento
    // takes its text from that list.
    DM_Client_Clinica->SelecionaConsentimentos("");
    ASSERT_TRUE(DM_Client_Clinica->SelecionaTratamentosConsentimento(1, 1));
    EXPECT_EQ(text(DM_Client_Clinica->cdsCL_Trat_Consentimento, "lookConsentimento"), "EXTRACAO");
    ASSERT_TRUE(DM_Client_Clinica->SelecionaTratamentosPrescricoes(1, 1));
    EXPECT_EQ(text(DM_Client_Clinica->cdsCL_Trat_Prescricoes, "lookUnidade"), "CAIXA");
    ASSERT_TRUE(DM_Client_Clinica->ConsultsTratamentosPrescricoesPorCliente(1, 1));
    EXPECT_EQ(DM_Client_Clinica->cdsConsHistTratPrescricao->fieldByName("ID_1")->asInteger(), 1);
    EXPECT_TRUE(DM_Client_Clinica->SelecionaTratamentosSolicitacoesPorCliente(1, 1));
    ASSERT_TRUE(DM_Client_Clinica->HistoricoTratamentosSolicitacoesPorCliente(1, 1));
    EXPECT_EQ(text(DM_Client_Clinica->cdsConsHistoricoTratSolic, "SOLICITACAO"),
              "Hemograma completo");
    EXPECT_TRUE(DM_Client_Clinica->HistoricoTratamentosConsentimentoPorCliente(1, 1));

    // The agenda keeps cancelled appointments; returns come by their return date.
    db().execute("update CL_TRATAMENTOS set STATUS = 'D', DATA_RETORNO = '2025-07-10' "
                 "where ID = 2");
    // Both treatments lie in June, and the one just set to status 'D' is still counted, which
    // gives 2.
    ASSERT_TRUE(DM_Client_Clinica->RelAgenda(1, 1, QDate(2025, 6, 1), QDate(2025, 6, 30), ""));
    EXPECT_EQ(DM_Client_Clinica->cdsRelAgenda->recordCount(), 2);
    // Treatment 2 took place on 11 June and returns on 10 July. It is found in July, so the period
    // is compared with DATA_RETORNO and not with the treatment's date.
    ASSERT_TRUE(DM_Client_Clinica->RelRetornosTratamentos(1, QDate(2025, 7, 1),
                                                          QDate(2025, 7, 31), ""));
    EXPECT_EQ(DM_Client_Clinica->cdsRelRetornosTratamentos->fieldByName("TRATAMENTO")->asInteger(),
              2);
    // None of the many queries above may have shown the user a message, so an error reported only
    // on screen still fails the test, with its text in the output.
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
}

} // namespace
