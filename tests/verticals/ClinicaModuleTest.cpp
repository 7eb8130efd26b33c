// The clinic client module: its texts and arithmetic, the patient's record numbers, the
// treatment lists and item numbers, and the removal of a treatment's cash movements.
#include "support/TestDatabase.h"

#include "customers/registry/tabs/ClienteAbas.h"
#include "data/DMClient.h"
#include "platform/ui/DataGrid.h"
#include "support/Screenshots.h"
#include "platform/data/ClientDataSet.h"
#include "verticals/clinic/DMClientClinica.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

using Clinica = TDM_Client_Clinica;

TEST(ClinicaTexts, FlagsRecordNumbersStatusesAndCertificateEnd)
{
    for (auto [flag, text] : {std::pair{" S", "Sim"}, std::pair{"S", "Sim"},
                              std::pair{"N", "Não"}, std::pair{"s", "Não"}, std::pair{"", "Não"}})
        EXPECT_EQ(Clinica::textoAtivo(QString::fromUtf8(flag)), QString::fromUtf8(text)) << flag;
    EXPECT_EQ(Clinica::textoAtivo(QVariant()), QStringLiteral("Não"));

    EXPECT_EQ(Clinica::textoNumeroProntuario(7), QStringLiteral("0007"));
    EXPECT_EQ(Clinica::textoNumeroProntuario(123), QStringLiteral("0123"));
    EXPECT_EQ(Clinica::textoNumeroProntuario(12345), QStringLiteral("12345"));
    EXPECT_EQ(Clinica::textoNumeroProntuario(QVariant()), QStringLiteral("0000"));

    EXPECT_EQ(Clinica::textoStatusTratamento("S"), QStringLiteral("Sala de Espera"));
    EXPECT_EQ(Clinica::textoStatusTratamento("N"), QStringLiteral("Não Compareceu"));
    EXPECT_EQ(Clinica::textoStatusTratamento("X"), QString());
    EXPECT_EQ(Clinica::textoStatusTratamento(""), QString());

    EXPECT_EQ(Clinica::horaFimAtestado(QTime(10, 45)), QStringLiteral("11:15"));
    EXPECT_EQ(Clinica::horaFimAtestado(QTime(9, 0)), QStringLiteral("09:30"));
}

TEST(ClinicaTexts, CommissionTakesTheAgreementAndCardShareOffFirst)
{
    struct Caso
    {
        double valor, convenio, tarifa, comissao;
        double soma, liquido, pagar;
    };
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
    EXPECT_DOUBLE_EQ(Clinica::valorLiquidoTipoPagto(200, 3), 194);
    EXPECT_DOUBLE_EQ(Clinica::valorLiquidoTipoPagto(200, QVariant()), 200);
}

// Patient 1 "ANA PACIENTE" (a person) of company 1 with a professional, an agreement and two
// specialities.
class ClinicaModule : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db().execute("update or insert into CLIENTETIPO (ID, DESCRICAO) values (1, 'VAREJO')");
        db().execute("update or insert into VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO) values "
                     "(1, 1, 'VENDEDOR', -1) matching (ID, ID_EMPRESA)");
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
        db().execute("update or insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, DATA_ALT) "
                     "values (17, 1, 'A VISTA', current_timestamp) matching (ID, ID_EMPRESA)");
        DM_Clinica_Server = new TDM_Clinica_Server();
        DM_Client_Clinica = new TDM_Client_Clinica();
    }
    void TearDown() override
    {
        delete DM_Client_Clinica;
        delete DM_Clinica_Server;
        DatabaseTest::TearDown();
    }
    void aTreatment(int id, const char *data, const char *hora, const char *status)
    {
        db().execute("insert into CL_TRATAMENTOS (ID, ID_EMPRESA, ID_CLIENTE, ID_PROFISSIONAL, "
                     "DATA, HORA, STATUS, ID_CONVENIO, ID_FORMAPAGAMENTO) values "
                     "(:pa0, 1, 1, 1, :pa1, :pa2, :pa3, 1, 17)",
                     {id, QString::fromLatin1(data), QString::fromLatin1(hora),
                      QString::fromLatin1(status)});
    }
    static QString text(ClientDataSet *ds, const char *campo)
    {
        return ds->fieldByName(QString::fromLatin1(campo))->asString();
    }
};

TEST_F(ClinicaModule, RecordNumbersShowPaddedAndTheCompanyMaximumSpansSpecialities)
{
    EXPECT_EQ(DM_Client_Clinica->MaxPronturarioClienteEmpresa(1), 0);
    db().execute("insert into CL_CLIENTE_NUM_PRONTUARIO (ID_CLIENTE, ID_EMPRESA, "
                 "ID_ESPECIALIDADE, NUMERO) values (1, 1, 1, 7)");
    db().execute("insert into CL_CLIENTE_NUM_PRONTUARIO (ID_CLIENTE, ID_EMPRESA, "
                 "ID_ESPECIALIDADE, NUMERO) values (1, 1, 2, 12345)");
    ASSERT_TRUE(DM_Client_Clinica->SelecionaNumeroProntuarioCLiente(1, 1));
    ClientDataSet *ds = DM_Client_Clinica->cdsCL_CLiente_NUm_Prontuario;
    ASSERT_TRUE(ds->locate("ID_ESPECIALIDADE", 1));
    EXPECT_EQ(text(ds, "xNumero"), QStringLiteral("0007"));
    ASSERT_TRUE(ds->locate("ID_ESPECIALIDADE", 2));
    EXPECT_EQ(text(ds, "xNumero"), QStringLiteral("12345"));
    EXPECT_EQ(DM_Client_Clinica->MaxPronturarioClienteEmpresa(1), 12345);
    EXPECT_EQ(DM_Client_Clinica->MaxPronturarioClienteEmpresa(2), 0);
    // One number per speciality.
    EXPECT_ANY_THROW(db().execute("insert into CL_CLIENTE_NUM_PRONTUARIO (ID_CLIENTE, "
                                  "ID_EMPRESA, ID_ESPECIALIDADE, NUMERO) values (1, 1, 1, 8)"));
    EXPECT_FALSE(DM_Client_Clinica->SelecionaNumeroProntuarioCLiente(2, 1));
}

TEST_F(ClinicaModule, ProceduresShowTheirActiveFlagAndAreListedOnlyWhenAllIsActiveAndPriced)
{
    db().execute("insert into CL_GRUPO_PROCEDIMENTO (ID, DESCRICAO, ATIVO) values (1, 'GERAL', 'S')");
    db().execute("insert into CL_PROCEDIMENTO (ID, ID_EMPRESA, DESCRICAO, ATIVO, "
                 "ID_GRUPO_PROCEDIMENTO, MENSALIDADE) values (1, 1, 'LIMPEZA', 'S', 1, 'N')");
    db().execute("insert into CL_PROCEDIMENTO (ID, ID_EMPRESA, DESCRICAO, ATIVO, "
                 "ID_GRUPO_PROCEDIMENTO, MENSALIDADE) values (2, 1, 'CANAL', 'N', 1, 'N')");
    ASSERT_TRUE(DM_Client_Clinica->LocalicarProcedimentos(1, "", " order by ID"));
    ClientDataSet *ds = DM_Client_Clinica->cdsCL_Procedimento;
    EXPECT_EQ(text(ds, "xAtivo"), QStringLiteral("Sim"));
    ds->next();
    EXPECT_EQ(text(ds, "xAtivo"), QStringLiteral("Não"));

    db().execute("insert into CL_PROFISSIONAIS_PROCEDIMENTOS (ID_PROFISSIONAL, ID_EMPRESA, "
                 "ID_PROCEDIMENTO, COMISSAO) values (1, 1, 1, 40)");
    // Not yet priced under the agreement.
    EXPECT_FALSE(DM_Client_Clinica->ConsultaProcedimentos(1, 1, 1, "", ""));
    db().execute("insert into CL_PROCEDIMENTOS_CONVENIO (ID_PROCEDIMENTO, ID_EMPRESA, "
                 "ID_CONVENIO, VALOR) values (1, 1, 1, 80)");
    ASSERT_TRUE(DM_Client_Clinica->ConsultaProcedimentos(1, 1, 1, "", ""));
    EXPECT_DOUBLE_EQ(DM_Client_Clinica->cdsConsProcedimentos->fieldByName("valor_procedimento")
                         ->asFloat(),
                     80);
    db().execute("update CL_CONVENIO set ATIVO = 'N' where ID = 1");
    EXPECT_FALSE(DM_Client_Clinica->ConsultaProcedimentos(1, 1, 1, "", ""));
}

TEST_F(ClinicaModule, ThePatientsTreatmentsOfAPeriodWithTheirStatusText)
{
    aTreatment(1, "2025-06-10", "10:45:00", "S");
    aTreatment(2, "2025-06-01", "08:00:00", "X");
    aTreatment(3, "2024-01-01", "08:00:00", "F");
    ASSERT_TRUE(DM_Client_Clinica->LocalizarTratamentosClienteData(1, 1, QDate(2025, 1, 1),
                                                                   QDate(2025, 12, 31)));
    ClientDataSet *ds = DM_Client_Clinica->cdsConsTratamentos;
    ASSERT_EQ(ds->recordCount(), 2);
    EXPECT_EQ(ds->fieldByName("ID")->asInteger(), 2);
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
    EXPECT_EQ(DM_Client_Clinica->MaximoTratamentoItem(1, 1), 1);
    db().execute("insert into CL_GRUPO_PROCEDIMENTO (ID, DESCRICAO, ATIVO) values (1, 'GERAL', 'S')");
    db().execute("insert into CL_PROCEDIMENTO (ID, ID_EMPRESA, DESCRICAO, ATIVO, "
                 "ID_GRUPO_PROCEDIMENTO) values (1, 1, 'LIMPEZA', 'S', 1)");
    for (int item : {1, 2, 5})
        db().execute("insert into CL_TRATAMENTOITEM (ID, ID_TRATAMENTO, ID_EMPRESA, "
                     "ID_PROCEDIMENTO, VALOR) values (:pa0, 1, 1, 1, 10)",
                     {item});
    EXPECT_EQ(DM_Client_Clinica->MaximoTratamentoItem(1, 1), 6);
    EXPECT_EQ(DM_Client_Clinica->MaximoTratamentoItem(2, 1), 1);
}

TEST_F(ClinicaModule, DeletingTheCashMovementsTakesEveryLinkedOne)
{
    aTreatment(1, "2025-06-10", "10:45:00", "F");
    aTreatment(2, "2025-06-10", "11:45:00", "F");
    for (int mov : {901, 902, 903})
        db().execute("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, "
                     "DESCRICAO) values (:pa0, 1, 0, 1, 'CONSULTA')",
                     {mov});
    for (auto [trat, mov] : {std::pair{1, 901}, std::pair{1, 902}, std::pair{2, 903}})
        db().execute("insert into CL_TRATAMENTO_CAIXA_MOVIMENTO (ID_TRATAMENTO, "
                     "ID_CAIXA_MOVIMENTO, ID_EMPRESA, ID_PLANO_CONTA, ID_CAIXA, VALOR) "
                     "values (:pa0, :pa1, 1, 1, 0, 50)",
                     {trat, mov});
    EXPECT_TRUE(DM_Client_Clinica->ExcluirTratam_Caixa_Movimento(1, 1, 1, QDateTime()));
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "ID in (901, 902)"), 0);
    EXPECT_EQ(count("CL_TRATAMENTO_CAIXA_MOVIMENTO", "ID_TRATAMENTO = 1"), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "ID = 903"), 1);
    // Nothing left to delete.
    EXPECT_FALSE(DM_Client_Clinica->ExcluirTratam_Caixa_Movimento(1, 1, 1, QDateTime()));
}

TEST_F(ClinicaModule, TheRegistryPagesListTheLastYearsTreatmentsAndProposeTheNextRecordNumber)
{
    const QDate hoje = QDate::currentDate();
    aTreatment(1, qPrintable(hoje.addDays(-30).toString(Qt::ISODate)), "10:00:00", "F");
    aTreatment(2, qPrintable(hoje.addDays(-400).toString(Qt::ISODate)), "10:00:00", "F");
    AbaTratamentos tratamentos;
    tratamentos.resize(kPageArea);
    tratamentos.show();
    tratamentos.mostrarCliente(1);
    screenshotIfAsked(&tratamentos, "aba_tratamentos_clinica");
    ClientDataSet *lista = DM_Client_Clinica->cdsConsTratamentos;
    ASSERT_EQ(lista->recordCount(), 1);
    EXPECT_EQ(lista->fieldByName("ID")->asInteger(), 1);
    // A wider period through the page's own button.
    tratamentos.dtpInicioTratamento->setDate(hoje.addYears(-2));
    QTest::mouseClick(tratamentos.findChild<QPushButton *>("sbFiltrarTratamentos"), Qt::LeftButton);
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
    EXPECT_EQ(text(numeros, "lookEspecialidade"), QStringLiteral("CLINICA"));
    QTest::mouseClick(prontuario.findChild<QPushButton *>("sbProntuarioInserir"), Qt::LeftButton);
    EXPECT_EQ(numeros->fieldByName("NUMERO")->asInteger(), 42);
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
}

} // namespace
