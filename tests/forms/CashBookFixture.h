#pragma once

#include "RegistriesFixture.h"

#include "core/MasterPassword.h"
#include "support/StoredPasswords.h"
#include "core/Mensagem.h"
#include "core/SenhaMaster.h"
#include "data/DMClient.h"
#include "data/DMClient2.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/EventWait.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// A cash-book screen test: an administrator, company 1 with its fixed accounts set in the
// general settings (credit "RECEITAS DIVERSAS", debit "DESPESAS DIVERSAS", a level and a
// result account), master password "654321" stored hashed, a fixed clock. Message windows and
// the master-password dialog are answered here; other dialogs go to onScreenDialog.
class CashBookTest : public RegistriesTest
{
protected:
    void SetUp() override
    {
        RegistriesTest::SetUp();
        makeAdministrator();
        m_resultPause = EventWait::resultPauseMs;
        EventWait::resultPauseMs = 0;
        anAccount(1, 1, "01.00.00.00.00", "RECEITAS", "n", "S");
        anAccount(2, 1, "01.01.00.00.00", "RECEITAS DIVERSAS", "+", "A");
        anAccount(3, 1, "02.01.00.00.00", "DESPESAS DIVERSAS", "-", "A");
        anAccount(4, 1, "03.01.00.00.00", "APURACAO", "a", "A");
        // New accounts take keys after the ones given here.
        db().execute("alter sequence GEN_PLANO_CONTA_ID restart with 100");
        db().execute(
            "update CONFIGURACOES_GERAIS set SENHA_MASTER = :pa0, CONTA_RECEBER_ID_PLANO_CONTA = "
            "2, "
            "CONTA_PAGAR_ID_PLANO_CONTA = 3, CHEQUE_DEV_PG_ID_PLANO_CONTA = 2, "
            "VENDA_A_VISTA_ID_PLANO_CONTA = 2, VENDA_A_PRAZO_ID_PLANO_CONTA = 2, "
            "ORDEMSERVICO_ID_PLANO_CONTA = 2, OS_ID_PLANO_CONTA_A_PRAZO = 2 where ID_EMPRESA = 1",
            {StoredPasswords::master("654321")});
        DMClient->SelecionaConfig_Gerais_Empresa(1);
        onDialog = [this](QDialog *d) {
            if (auto *janela = qobject_cast<TfrmMensagem *>(d)) {
                windowTexts << janela->lblMensagem->text();
                windowModules << janela->sLabel009Mens->text();
                return int(QDialog::Accepted);
            }
            if (auto *senha = qobject_cast<TfSenhaMaster *>(d)) {
                showWindow(senha);
                if (masterPassword.isEmpty()) {
                    UserInput::clickOn(senha->bbCancelar);
                } else {
                    UserInput::type(senha->EditSenhaMasterConfirma, masterPassword);
                    UserInput::clickOn(senha->bbOK);
                }
                return senha->result();
            }
            return onScreenDialog ? onScreenDialog(d) : int(QDialog::Rejected);
        };
    }

    void TearDown() override
    {
        DMClient2->setClock(QDateTime());
        EventWait::resultPauseMs = m_resultPause;
        RegistriesTest::TearDown();
    }

    void anAccount(int id, int empresa, const QString &conta, const QString &descricao,
                   const QString &sinal, const QString &tipo)
    {
        db().execute("insert into PLANO_CONTA (ID, ID_EMPRESA, CONTA, DESCRICAO, SINAL, TIPO, "
                     "ATIVO, DATA_ALT) "
                     "values (:pa0, :pa1, :pa2, :pa3, :pa4, :pa5, 'S', current_timestamp)",
                     {id, empresa, conta, descricao, sinal, tipo});
    }

    void today(const QDate &dia, const QTime &hora = QTime(10, 0))
    {
        DMClient2->setClock(QDateTime(dia, hora));
    }

    // A stored column of a cash.
    QVariant cash(int id, const QString &column)
    {
        return scalar("select " + column + " from CAIXA where ID = :pa0", {id});
    }

    QStringList windowTexts;
    // The module line of each of those windows.
    QStringList windowModules;
    QString masterPassword = "654321";
    std::function<int(QDialog *)> onScreenDialog;

private:
    int m_resultPause = 0;
};
