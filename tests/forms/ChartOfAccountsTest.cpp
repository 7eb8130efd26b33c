/*
 * Tests the chart of accounts screen, its cloning dialog, the account lookup and two small
 * registries by acting on the forms and comparing the datasets, messages and database rows that
 * result. Accounts belong to a company, and much of the checking concerns that boundary: codes may
 * repeat across companies, lists show the current company's accounts, and cloning carries a chart
 * from one company to another. The current company is DMClient->idEmpresa_DM, which has to be set
 * before a screen is opened. The forms share the datasets of DMClient and DMClient2, so the tests
 * read those directly instead of the grids.
 */
#include "CashBookFixture.h"
#include "support/UserInput.h"

#include "finance/banking/chart/CadCentroCusto.h"
#include "finance/banking/chart/CadFormaPagamento_Grupo.h"
#include "finance/banking/chart/CadPlano_Conta.h"
#include "screens/ConsultaPlanoContas.h"
#include "finance/banking/chart/Plano_Conta_Clonar.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/RadioGroup.h"
#include "support/Screenshots.h"

#include <QAction>
#include <QComboBox>
#include <QRadioButton>

class ChartOfAccounts : public CashBookTest
{
protected:
    // Companies 2 and 3 start without accounts, which gives cloning an empty target and an empty
    // source. Account 5 brings an apostrophe and the sign "f" into the data, and brings company 1
    // to five accounts. Account 3 is made inactive so that a copy can be seen to keep that state.
    void SetUp() override
    {
        CashBookTest::SetUp();
        aCompany(2, "FILIAL");
        aCompany(3, "DEPOSITO");
        anAccount(5, 1, "04.01.00.00.00", "CAIXA D'AGUA", "f", "A");
        db().execute("update PLANO_CONTA set ATIVO = 'N' where ID = 3");
    }

    // Collects one field from top to bottom in the dataset's current order, with its current
    // filter. It moves the shared cursor and leaves it past the last row, so a test that needs a
    // current record has to position it again.
    static QStringList column(ClientDataSet *ds, const char *field)
    {
        QStringList values;
        ds->first();
        while (!ds->eof()) {
            values << ds->fieldByName(field)->asString();
            ds->next();
        }
        return values;
    }
};

TEST_F(ChartOfAccounts, ANewAccountNeedsSignTypeDescriptionAndACodeUniqueInItsCompany)
{
    // This code exists in company 2 before the screen opens. It must neither appear in company 1's
    // list nor block the same code there later.
    anAccount(20, 2, "07.00.00.00.00", "OUTRA EMPRESA", "+", "A");
    TfCadPlano_Conta form;
    openScreen(form, "ac_pcad_planoconta");
    EXPECT_EQ(column(DMClient2->cdsPlano_Conta, "CONTA"),
              QStringList({"01.00.00.00.00", "01.01.00.00.00", "02.01.00.00.00", "03.01.00.00.00",
                           "04.01.00.00.00"}));
    press(form, Qt::Key_F1);
    EXPECT_EQ(form.DBEditConta->text(), "00.00.00.00.00");

    // The steps build on each other within one unsaved record: each supplies what the previous
    // message asked for, and saving then stops at the next rule. The first step is empty, to try
    // saving a record just as it was inserted. Reordering the entries would break the expected
    // messages.
    const struct
    {
        std::function<void()> step;
        const char *message;
    } passos[] = {
        {[] {}, "Atenção... Deve ser selecionado o Nivel da Conta."},
        {[&] { UserInput::press(form.rgSinal->button(1), Qt::Key_Space); },
         "Atenção... Deve ser selecionado o Tipo da Conta."},
        {[&] { UserInput::press(form.rgTipo->button(0), Qt::Key_Space); },
         "Atenção... O campo Descrição deve ser preenchido."},
        {[&] {
             type(form.DBEditDescricao, "VENDAS");
             // Digits alone are typed and the field's mask adds the dots, so 0101000000 becomes
             // 01.01.00.00.00, a code company 1 already has.
             type(form.DBEditConta, "0101000000");
         },
         "Atenção... A Conta Nº 01.01.00.00.00 já existe cadastrada no Plano de Contas."},
    };
    for (const auto &p : passos) {
        SCOPED_TRACE(p.message);
        p.step();
        messages->clear();
        press(form, Qt::Key_F6);
        EXPECT_EQ(messages->texts(), QStringList({QString::fromUtf8(p.message)}));
        // A refused save has to leave the record in edit mode, or the next step would have nothing
        // to complete.
        EXPECT_TRUE(DMClient2->cdsPlano_Conta->isEditing());
    }
    // The code of another company's account is free in this one.
    type(form.DBEditConta, "0700000000");
    messages->clear();
    press(form, Qt::Key_F6);
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join("|").toStdString();
    // The three columns are joined into one text: sign "+" from the second sign button, type "A"
    // from the first type button, then the description VENDAS.
    EXPECT_EQ(
        scalar(
            "select SINAL || TIPO || DESCRICAO from PLANO_CONTA where ID_EMPRESA = 1 and CONTA = "
            "'07.00.00.00.00'")
            .toString(),
        "+AVENDAS");
    EXPECT_EQ(DMClient2->cdsPlano_Conta->fieldByName("CONTA")->asString(), "07.00.00.00.00");

    // The listing prints level and future-value lines without their sign.
    UserInput::clickOn(form.tbtnImprimir);
    EXPECT_TRUE(lastPreview.contains("Relação de Plano de Contas - Regime de Caixa"));
    EXPECT_TRUE(lastPreview.contains("CAIXA D'AGUA"))
        << lastPreview.toStdString() << messages->texts().join("|").toStdString();
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("RECEITAS DIVERSAS\\s+\\+\\s+Analitico")));
    EXPECT_FALSE(lastPreview.contains(QRegularExpression("CAIXA D'AGUA\\s+f")));
    screenshotIfAsked(&form, "plano-de-contas");
}

TEST_F(ChartOfAccounts, CloningCopiesAnotherCompanysChartOnlyIntoAnEmptyOne)
{
    QStringList correntes, escolhidas;
    bool clonou = false;
    // Runs in place of the user whenever a dialog opens, in both cloning attempts. It records the
    // two panel texts after each company is chosen, so the last company chosen is the one cloned
    // from: 3 when working in company 1, and 1 when working in company 2.
    onScreenDialog = [&](QDialog *d) {
        auto *clonar = qobject_cast<TfPlano_Conta_Clonar *>(d);
        if (!clonar)
            return int(QDialog::Rejected);
        showWindow(clonar);
        for (int empresa : {3, 1}) {
            if (empresa == DMClient->idEmpresa_DM)
                continue; // the list offers the other companies only
            UserInput::chooseKey(clonar->cbxEmpresa, empresa);
            correntes << clonar->PainelEmpresaCorrente->text();
            escolhidas << clonar->PainelEmpresaSelecionada->text();
        }
        // The answer is prepared before the click because the confirmation appears while the click
        // is being handled.
        messages->answerYes();
        UserInput::clickOn(clonar->bbClonar);
        clonou = clonar->result() == QDialog::Accepted;
        // A refused clone leaves the dialog open, so it has to be cancelled to let the waiting
        // screen continue.
        if (!clonou)
            UserInput::clickOn(clonar->bbCancelar);
        return clonar->result();
    };

    // From company 1, which has accounts: refused.
    {
        TfCadPlano_Conta form;
        openScreen(form, "ac_pcad_planoconta");
        clickAction(form.ac_clonaplano);
    }
    EXPECT_FALSE(clonou);
    EXPECT_EQ(correntes.first(),
              "A Empresa Corrente já contém 5 contas cadastradas. \"Não pode Clonar\".");
    EXPECT_EQ(escolhidas.first(),
              "A Empresa selecionada não contém contas cadastradas. \"Não pode Clonar\".");
    EXPECT_TRUE(
        messages->contains("Atenção...\nNão é permitido clonar conforme instruções da tela."));

    // Into company 2, which has none, from company 1.
    correntes.clear();
    escolhidas.clear();
    // Set before the form is created, so that the screen loads company 2's empty chart.
    DMClient->idEmpresa_DM = 2;
    TfCadPlano_Conta form;
    openScreen(form, "ac_pcad_planoconta");
    EXPECT_EQ(DMClient2->cdsPlano_Conta->recordCount(), 0);
    clickAction(form.ac_clonaplano);
    EXPECT_TRUE(clonou);
    EXPECT_EQ(correntes.last(), "Empresa Corrente OK para Clonagem.");
    // Two entries, because company 2 is offered both others: 3, which is empty, and then 1 with
    // its five accounts.
    EXPECT_EQ(
        escolhidas,
        QStringList({"A Empresa selecionada não contém contas cadastradas. \"Não pode Clonar\".",
                     "A Empresa selecionada contém 5 contas para clonar."}));
    EXPECT_EQ(windowTexts.last(), "PROCESSO FINALIZADO COM SUCESSO !!!");
    EXPECT_EQ(DMClient2->cdsPlano_Conta->recordCount(), 5)
        << messages->texts().join("|").toStdString() << windowTexts.join("|").toStdString();
    QSqlQuery q = db().query(
        "select CONTA || '|' || DESCRICAO || '|' || SINAL || TIPO || ATIVO from PLANO_CONTA "
        "where ID_EMPRESA = 2 order by CONTA");
    QStringList copiadas;
    while (q.next())
        copiadas << q.value(0).toString();
    // After the second bar come sign, type and active flag. "-AN" is the inactive account from
    // SetUp, so the copy keeps N instead of making every account active.
    EXPECT_EQ(copiadas,
              QStringList({"01.00.00.00.00|RECEITAS|nSS", "01.01.00.00.00|RECEITAS DIVERSAS|+AS",
                           "02.01.00.00.00|DESPESAS DIVERSAS|-AN", "03.01.00.00.00|APURACAO|aAS",
                           "04.01.00.00.00|CAIXA D'AGUA|fAS"}));
    // Each copied row must carry a change date.
    EXPECT_EQ(count("PLANO_CONTA", "ID_EMPRESA = 2 and DATA_ALT is null"), 0);
    // The company list is whole again for the reports' header.
    EXPECT_FALSE(DMClient->cdsEmpresa->filtered());
}

TEST_F(ChartOfAccounts, TheLookupFindsTheCompanysAccountsByCodeTextOrStart)
{
    // Has the same code as an account of company 1 and a description starting with RECEITAS, so it
    // would turn up in the list and in the second search if the lookup ignored the company.
    anAccount(30, 2, "01.01.00.00.00", "RECEITAS DA FILIAL", "+", "A");
    TfConsultaPlanoContas consulta;
    consulta.show();
    ClientDataSet *ds = DMClient2->cdsConsPlanoContas;
    EXPECT_EQ(consulta.cbxCampos->currentText(), "Descrição");
    // The lookup opens with all of the company's accounts sorted by description, including the
    // inactive DESPESAS DIVERSAS.
    EXPECT_EQ(column(ds, "DESCRICAO"), QStringList({"APURACAO", "CAIXA D'AGUA", "DESPESAS DIVERSAS",
                                                    "RECEITAS", "RECEITAS DIVERSAS"}));

    // The number is the position in the search type list: 0 compares for equality, 1 finds the
    // text anywhere and 2 finds it at the start. That is why "DIVERSAS" finds nothing with 2
    // although two descriptions contain it. The lower-case "d'agua" checks that case is ignored
    // and that an apostrophe is accepted in the search text.
    const struct
    {
        const char *campo;
        int tipo;
        const char *texto;
        QStringList esperado;
    } buscas[] = {
        {"Descrição", 1, "d'agua", {"CAIXA D'AGUA"}},
        {"Descrição", 2, "RECEITAS", {"RECEITAS", "RECEITAS DIVERSAS"}},
        {"Descrição", 2, "DIVERSAS", {}},
        {"Conta", 1, "02.01", {"DESPESAS DIVERSAS"}},
        {"Código", 0, "4", {"APURACAO"}},
    };
    for (const auto &b : buscas) {
        SCOPED_TRACE(b.texto);
        choose(consulta.cbxCampos, QString::fromUtf8(b.campo));
        // The type is chosen after the field, because changing the field sets a search type of its
        // own and would undo this choice.
        UserInput::choose(consulta.cboxTipoConsulta, b.tipo);
        UserInput::type(consulta.edtPesquisa, b.texto);
        messages->clear();
        UserInput::clickOn(consulta.bbLocalizar);
        EXPECT_EQ(column(ds, "DESCRICAO"), b.esperado);
        // An empty result must give exactly one message, and a search that finds something must
        // give none.
        EXPECT_EQ(messages->texts(), b.esperado.isEmpty()
                                         ? QStringList({"Nenhum registro foi localizado."})
                                         : QStringList());
    }
    // Choosing the code searches by equality, any other field by words.
    choose(consulta.cbxCampos, "Código");
    EXPECT_EQ(consulta.cboxTipoConsulta->currentIndex(), 0);
    choose(consulta.cbxCampos, "Conta");
    EXPECT_EQ(consulta.cboxTipoConsulta->currentIndex(), 1);
}

TEST_F(ChartOfAccounts, CostCentresAndPaymentFormGroupsAreSharedRegistries)
{
    {
        TfCadCentroCusto form;
        openScreen(form, "ac_pre_centrocusto");
        EXPECT_EQ(form.cbxCampos->count(), 1);
        EXPECT_EQ(form.cbxCampos->currentText(), "Descrição");
        press(form, Qt::Key_F1);
        type(form.DBEditDescricao, "ALMOXARIFADO");
        press(form, Qt::Key_F6);
        // The ID condition makes sure the new row got a key of its own beyond 1.
        EXPECT_EQ(count("CENTRO_CUSTO", "DESCRICAO = 'ALMOXARIFADO' and ID > 1"), 1)
            << messages->texts().join("|").toStdString();
    }
    TfCadFormaPagamento_Grupo form;
    openScreen(form, "ac_grupoformapagto");
    // These five groups are present before the test adds any, and they are listed by description.
    EXPECT_EQ(column(DMClient->cdsFormaPagamento_Grupo, "DESCRICAO"),
              QStringList({"A PRAZO CARTÃO", "A PRAZO CHEQUE", "A PRAZO CREDIÁRIO", "A VISTA",
                           "FORMA PAGAMENTO GERAL"}));
    press(form, Qt::Key_F1);
    type(form.DBEditDescricao, "BOLETO");
    press(form, Qt::Key_F6);
    EXPECT_EQ(count("FORMAPAGAMENTO_GRUPO", "DESCRICAO = 'BOLETO' and ID > 4"), 1);
}
