// The settings' "Usar Senha para Excluir" boxes: each registry they name asks for the master
// password after its delete question, and deletes nothing unless it is given right.
#include "FormsFixture.h"
#include "support/UserInput.h"

#include "core/SenhaMaster.h"
#include "customers/carriers/CadTransportadora.h"
#include "data/DMClient.h"
#include "finance/accounts/receivables/CadTipoDocumento.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Messages.h"
#include "sales/registries/CadFormaPagamento.h"
#include "shell/settings/ConfiguracoesGerais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include <functional>
#include <memory>

namespace {

class DeletePassword : public FormsTest
{
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        for (const char *acao : {"ac_config_paramgerais", "ac_pcad_tipodocumento",
                                 "ac_cad_transportadora", "ac_pcad_formapagto"})
            permit(acao, "IEACP");
        // The chart of accounts the settings require, as the chart registry would hold it.
        int id = 10;
        for (const char *conta : {"RECEBIMENTOS", "PAGAMENTOS", "CHEQUES DEVOLVIDOS",
                                  "VENDAS A VISTA", "VENDAS A PRAZO"}) {
            db().execute("insert into PLANO_CONTA (ID, CONTA, DESCRICAO, ID_EMPRESA) "
                         "values (:pa0, :pa1, :pa2, 1)",
                         {id, QString("1.%1").arg(id), QString::fromUtf8(conta)});
            ++id;
        }
        // The password dialog, answered with `senha` (empty: cancelled).
        ModalRunner::setRunner([this](QDialog *d) {
            auto *s = qobject_cast<TfSenhaMaster *>(d);
            if (!s)
                return int(QDialog::Rejected);
            ++senhasPedidas;
            s->show();
            for (const QString &tentativa : senhas) {
                if (tentativa.isEmpty()) {
                    UserInput::clickOn(s->bbCancelar);
                    break;
                }
                UserInput::type(s->EditSenhaMasterConfirma, tentativa);
                UserInput::clickOn(s->bbOK);
                if (s->bOKConfirmado)
                    break;
            }
            return s->result();
        });
    }
    void TearDown() override
    {
        ModalRunner::setRunner(nullptr);
        FormsTest::TearDown();
    }

    // The settings saved through their screen: the boxes named ticked or not, and the master
    // password "chefe".
    void settings(const QStringList &marcadas, const QStringList &desmarcadas = {})
    {
        TfConfiguracoesGerais screen;
        screen.resize(1200, 700);
        showWindow(&screen);
        pressOnScreen(&screen, Qt::Key_F2);
        for (const QString &nome : marcadas + desmarcadas) {
            auto *box = screen.findChild<QCheckBox *>(nome);
            ASSERT_TRUE(box) << nome.toStdString();
            UserInput::openTabsOf(box);
            if (box->isChecked() != marcadas.contains(nome))
                UserInput::clickOn(box);
        }
        const std::pair<QComboBox *, const char *> contas[] = {
            {screen.dblPlanoContaReceber, "RECEBIMENTOS"},
            {screen.dblPlanoContaPagar, "PAGAMENTOS"},
            {screen.dblPlanoContaChequeDev, "CHEQUES DEVOLVIDOS"},
            {screen.dblPlanoContaVendaAVista, "VENDAS A VISTA"},
            {screen.dblPlanoContaVendaAPrazo, "VENDAS A PRAZO"},
        };
        for (const auto &[combo, conta] : contas) {
            UserInput::openTabsOf(combo);
            UserInput::choose(combo, conta);
        }
        UserInput::openTabsOf(screen.edtSenhaMaster);
        UserInput::type(screen.edtSenhaMaster, "chefe");
        UserInput::type(screen.edtConfirmaSenha, "chefe");
        messages->clear();
        pressOnScreen(&screen, Qt::Key_F6);
        ASSERT_EQ(messages->texts(), QStringList{"Informações salvas com sucesso !!!"});
    }

    // The row of the list clicked, as the user picks it before F3.
    static void pick(TfFormBase &form, const QString &field, const QVariant &value)
    {
        ClientDataSet *ds = form.Grid->dataSet();
        ASSERT_TRUE(ds && ds->locate(field, value));
        const int row = ds->recNo() - 1;
        UserInput::clickCell(form.Grid, row, 0);
        ASSERT_EQ(ds->fieldByName(field)->asString(), value.toString());
    }

    QStringList senhas;
    int senhasPedidas = 0;
};

} // namespace

// The flag on: F3 asks the question, then the password; a wrong one is refused and a cancel
// deletes nothing; the right one deletes. The flag off: no password is asked.
TEST_F(DeletePassword, ADocumentTypeIsDeletedOnlyWithTheMasterPasswordWhileTheBoxIsTicked)
{
    settings({"chkTipoDocumentoSenha"});
    TfCadTipoDocumento form;
    open(form, "ac_pcad_tipodocumento");
    press(form, Qt::Key_F1);
    UserInput::type(form.DBEditDescricao, "doc. pix");
    press(form, Qt::Key_F6);
    const QString pix = "DESCRICAO = 'DOC. PIX'";
    ASSERT_EQ(count("TIPODOCUMENTO", pix), 1);
    if (form.Paginas->currentWidget() != form.pagConsulta)
        press(form, Qt::Key_Escape);
    pick(form, "DESCRICAO", "DOC. PIX");

    senhas = {"errada", ""};
    messages->clear();
    messages->answerYes();
    press(form, Qt::Key_F3);
    EXPECT_EQ(senhasPedidas, 1);
    EXPECT_EQ(messages->texts(), (QStringList{"Deseja realmente excluir este registro ?",
                                              "Atenção... Senha Master Inválida."}));
    EXPECT_EQ(count("TIPODOCUMENTO", pix), 1);

    // A No to the question asks nothing more.
    messages->answerNo();
    press(form, Qt::Key_F3);
    EXPECT_EQ(senhasPedidas, 1);
    EXPECT_EQ(count("TIPODOCUMENTO", pix), 1);

    senhas = {"chefe"};
    messages->clear();
    messages->answerYes();
    press(form, Qt::Key_F3);
    EXPECT_EQ(senhasPedidas, 2);
    EXPECT_EQ(count("TIPODOCUMENTO", pix), 0);
    EXPECT_TRUE(messages->contains("Registro excluido com sucesso."));
    form.close();

    // The box unticked: the question alone.
    settings({}, {"chkTipoDocumentoSenha"});
    TfCadTipoDocumento again;
    open(again, "ac_pcad_tipodocumento");
    press(again, Qt::Key_F1);
    UserInput::type(again.DBEditDescricao, "doc. boleto");
    press(again, Qt::Key_F6);
    if (again.Paginas->currentWidget() != again.pagConsulta)
        press(again, Qt::Key_Escape);
    pick(again, "DESCRICAO", "DOC. BOLETO");
    messages->answerYes();
    press(again, Qt::Key_F3);
    EXPECT_EQ(senhasPedidas, 2);
    EXPECT_EQ(count("TIPODOCUMENTO", "DESCRICAO = 'DOC. BOLETO'"), 0);
}

// Every registry whose box is ticked asks, each for its own box only: a cancelled password
// leaves the row where it was.
TEST_F(DeletePassword, EachRegistryReadsItsOwnBox)
{
    struct Caso
    {
        const char *caixa, *acao, *tabela;
        std::function<std::unique_ptr<TfFormBase>()> tela;
    };
    const Caso casos[] = {
        {"chkTipoDocumentoSenha", "ac_pcad_tipodocumento", "TIPODOCUMENTO",
         [] { return std::make_unique<TfCadTipoDocumento>(); }},
        {"chkTransportadoraSenha", "ac_cad_transportadora", "TRANSPORTADORA",
         [] { return std::make_unique<TfCadTransportadora>(); }},
        {"chkFormaPagtoSenha", "ac_pcad_formapagto", "FORMAPAGAMENTO",
         [] { return std::make_unique<TfCadFormaPagamento>(); }},
    };
    // Carriers a shop registered, so that each round has one to delete.
    for (int id = 1; id <= 3; ++id)
        db().execute("insert into TRANSPORTADORA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, "
                     "ATIVO) values (:pa0, :pa1, :pa1, -1, 'S')",
                     {id, QString("TRANSPORTES %1").arg(id)});
    for (const Caso &marcado : casos) {
        QStringList desmarcadas;
        for (const Caso &c : casos)
            if (&c != &marcado)
                desmarcadas << c.caixa;
        settings({marcado.caixa}, desmarcadas);
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(marcado.caixa) + " / " + c.acao);
            auto form = c.tela();
            open(*form, c.acao);
            ClientDataSet *lista = form->Grid->dataSet();
            if (!lista->active() || lista->isEmpty())
                UserInput::clickOn(form->bbLocalizar);
            ASSERT_TRUE(lista->active() && !lista->isEmpty());
            const int linhas = count(c.tabela);
            const int antes = senhasPedidas;
            // Asked: cancelled, and the row stays. Not asked: the delete goes its usual way.
            senhas = {""};
            messages->answerYes();
            press(*form, Qt::Key_F3);
            EXPECT_EQ(senhasPedidas - antes, &c == &marcado ? 1 : 0);
            if (&c == &marcado)
                EXPECT_EQ(count(c.tabela), linhas);
            form->close();
        }
    }
}
