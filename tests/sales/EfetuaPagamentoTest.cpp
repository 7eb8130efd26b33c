#include "support/SalesFixture.h"
#include "support/ScriptedMessages.h"
#include "platform/data/SqlConnection.h"
#include "support/Screenshots.h"
#include "core/SaleRecords.h"

#include "data/ReferenceLookups.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/LookupCombo.h"
#include "sales/closing/NFCupomEfetuaPagamento.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The sale's payment dialog over sale 900 with cash (the drawer's money), card, a receivable
// type and a cheque (which the drawer counts, but gives no change from).
class EfetuaPagamento : public SalesTest
{
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        aCustomer({});
        aSale(900);
        const char *tipos[][5] = {{"101", "DINHEIRO", "N", "S", "N"},
                                  {"102", "CARTAO", "N", "N", "N"},
                                  {"103", "CREDIARIO", "S", "N", "N"},
                                  {"104", "CHEQUE", "N", "S", "S"}};
        for (auto &t : tipos)
            db().execute(QStringLiteral("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, "
                                        "ID_NFCE_BANDEIRACARTAO, VINCULADO, GERAR_A_RECEBER, SOMAR_CAIXA, "
                                        "CHAMA_CAD_CHEQUE_EXTERNO, GERAR_COBRANCA) values (%1, '%2', 1, 1, "
                                        "'N', '%3', '%4', '%5', 'N')")
                             .arg(t[0], t[1], t[2], t[3], t[4]));
        referenceLookups().cdsTipoPagamento->close();
        saleRecords().SelecionaCupomID(900);
        saleRecords().SelecionaCupomPagamentos(900);
    }

    std::unique_ptr<TfNFCupomEfetuaPagamento> dialog(double total, bool todos = true, bool receber = true)
    {
        auto d = std::make_unique<TfNFCupomEfetuaPagamento>();
        d->IdVenda = 900;
        d->TotalVenda = total;
        d->bTodos_TipoPagamento = todos;
        d->bFormaPagto_GerarContasReceber = receber;
        d->iID_FormaPagamento = 1;
        d->show();
        return d;
    }
    // Picks the type, types the value, leaves the field with Tab and clicks "&Sim".
    void pay(TfNFCupomEfetuaPagamento &d, int tipo, const QString &valor)
    {
        choose(d.ComboTipoPagamento, tipo);
        UserInput::typeAndLeave(d.EditValorPago, valor);
        ASSERT_TRUE(d.PanelPergunta->isVisible()) << messages->texts().join('|').toStdString();
        EXPECT_EQ(d.LabelPergunta->text(), "Confirma forma de pagamento e valor?");
        UserInput::clickOn(d.botaoSim);
    }
    // A key pressed where the dialog's focus is, as the cashier presses it.
    void press(TfNFCupomEfetuaPagamento &d, Qt::Key key)
    {
        UserInput::press(d.focusWidget() ? d.focusWidget() : &d, key);
    }
    QList<QStringList> rows()
    {
        QList<QStringList> r;
        auto q = db().query("select ID_TIPOPAGAMENTO, VALOR from CUPOMPAGAMENTO where IDCUPOM = 900 "
                            "order by ID_TIPOPAGAMENTO");
        while (q.next())
            r << QStringList{q.value(0).toString(), QString::number(q.value(1).toDouble(), 'f', 2)};
        return r;
    }
};

TEST_F(EfetuaPagamento, TwoValuesOverTheTotalFinishWithChangeAndWriteTheirRows)
{
    auto d = dialog(100);
    EXPECT_EQ(d->EditValorPago->text(), "100,00");
    pay(*d, 101, "50,00");
    EXPECT_DOUBLE_EQ(d->SaldoRestante, 50);
    EXPECT_EQ(d->EditValorPago->text(), "50,00");
    EXPECT_TRUE(rows().isEmpty());
    pay(*d, 102, "60,00");
    EXPECT_DOUBLE_EQ(d->ValorRecebido, 110);
    EXPECT_DOUBLE_EQ(d->Troco, 10);
    EXPECT_EQ(d->LTroco->text(), "10,00");
    EXPECT_EQ(d->LSaldoRestante->text(), "0,00");
    EXPECT_FALSE(d->CupomCancelado);
    EXPECT_TRUE(d->PanelFim->isVisible());
    screenshotIfAsked(d.get(), "efetua_pagamento_troco");
    EXPECT_EQ(rows(), (QList<QStringList>{{"101", "50.00"}, {"102", "60.00"}}));
    auto *venda = saleRecords().cdsCupomFiscal;
    EXPECT_DOUBLE_EQ(venda->fieldByName("VALORFINAL")->asFloat(), 100);
    EXPECT_DOUBLE_EQ(venda->fieldByName("VALORRECEBIDO")->asFloat(), 110);
    EXPECT_DOUBLE_EQ(venda->fieldByName("TROCO")->asFloat(), 10);
    UserInput::clickOn(d->btnFimSair);
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(d->CupomCancelado);
}

TEST_F(EfetuaPagamento, ValuesAreCutNotRoundedAndRemovingOneRestoresTheBalance)
{
    {
        auto d = dialog(10.12);
        pay(*d, 101, "10,129");
        EXPECT_EQ(rows(), (QList<QStringList>{{"101", "10.12"}}));
        EXPECT_DOUBLE_EQ(d->Troco, 0);
        EXPECT_FALSE(d->isVisible()); // no change: closes at once
    }
    db().execute("delete from CUPOMPAGAMENTO");
    auto d = dialog(100);
    pay(*d, 101, "30");
    messages->answerYes();
    UserInput::press(d->GridValores, Qt::Key_Delete);
    EXPECT_TRUE(messages->contains("Deseja remover o valor selecionado?"));
    EXPECT_TRUE(d->cdsValores->isEmpty());
    EXPECT_DOUBLE_EQ(d->SaldoRestante, 100);
    EXPECT_DOUBLE_EQ(d->ValorRecebido, 0);
    EXPECT_EQ(d->EditValorPago->text(), "100,00");
}

TEST_F(EfetuaPagamento, MistakesAreRefusedAndTheDialogStaysOpen)
{
    auto d = dialog(100);
    struct Case { QString valor; QString mensagem; };
    for (const Case &c : {Case{"0", "Valor não pode ser menor ou igual a zero."},
                          Case{"-5", "Valor não pode ser menor ou igual a zero."}}) {
        messages->clear();
        UserInput::typeAndLeave(d->EditValorPago, c.valor);
        EXPECT_TRUE(messages->contains(c.mensagem)) << c.valor.toStdString();
        EXPECT_FALSE(d->PanelPergunta->isVisible());
    }
    messages->clear();
    press(*d, Qt::Key_F5);
    EXPECT_TRUE(messages->contains("Não existem valores informados para serem removidos."));
    UserInput::clickOn(d->botaoConfirma);
    EXPECT_TRUE(messages->contains("Valores informados não são suficientes para finalizar a venda."));
    pay(*d, 101, "40");
    messages->clear();
    press(*d, Qt::Key_F2);
    EXPECT_TRUE(messages->contains("Já existem valores informados. Impossível utilizar Fechamento Rápido."));
    EXPECT_TRUE(d->isVisible());
    d->close();
    EXPECT_TRUE(d->CupomCancelado);
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(EfetuaPagamento, FastCloseTakesTheWholeBalanceWithTheChosenType)
{
    auto d = dialog(80.5);
    choose(d->ComboTipoPagamento, 102);
    messages->answerYes();
    press(*d, Qt::Key_F2);
    EXPECT_TRUE(messages->contains("Confirma valores e encerra venda por fechamento rápido?"));
    EXPECT_EQ(rows(), (QList<QStringList>{{"102", "80.50"}}));
    EXPECT_FALSE(d->CupomCancelado);
}

// Change is given only from the money handed over: a value in a card, a receivable or a
// cheque that would leave more change than the cash received is refused in the dialog, says
// how much that type may take, and leaves the balance to pay; cash makes change for any type
// paid before or after it. Each row: the amount due, the values (type, typed), the
// values taken in the grid, the change, and the refusal told (empty: none).
TEST_F(EfetuaPagamento, ChangeComesOnlyFromTheCashHandedOver)
{
    struct Caso
    {
        double total;
        QList<std::pair<int, QString>> valores;
        QStringList aceitos;
        double troco;
        QString recusa;
    };
    const Caso casos[] = {
        // 50,00 + 40,00 = 90,00 on 85,30: 4,70 of change, out of the 50,00 in cash.
        {85.30, {{101, "50,00"}, {102, "40,00"}}, {"50.00", "40.00"}, 4.70, {}},
        {85.30, {{102, "40,00"}, {101, "50,00"}}, {"40.00", "50.00"}, 4.70, {}},
        // A card of 20,00 on 8,49 with no cash would hand out 11,51 the drawer never took.
        {8.49, {{102, "20,00"}}, {}, 0,
         "Atenção...\rO troco só pode ser dado do dinheiro recebido.\rR$ 20,00 em CARTAO deixaria "
         "R$ 11,51 de troco, e o dinheiro recebido é de R$ 0,00.\rInforme no máximo R$ 8,49 em "
         "CARTAO."},
        // 10,00 in cash first: the card may take the balance (75,30) and the 10,00 back.
        {85.30, {{101, "10,00"}, {102, "90,00"}}, {"10.00"}, 0,
         "Atenção...\rO troco só pode ser dado do dinheiro recebido.\rR$ 90,00 em CARTAO deixaria "
         "R$ 14,70 de troco, e o dinheiro recebido é de R$ 10,00.\rInforme no máximo R$ 85,30 em "
         "CARTAO."},
        {85.30, {{101, "10,00"}, {102, "80,00"}}, {"10.00", "80.00"}, 4.70, {}},
        {100, {{103, "110,00"}}, {}, 0,
         "Atenção...\rO troco só pode ser dado do dinheiro recebido.\rR$ 110,00 em CREDIARIO "
         "deixaria R$ 10,00 de troco, e o dinheiro recebido é de R$ 0,00.\rInforme no máximo "
         "R$ 100,00 em CREDIARIO."},
        {100, {{104, "110,00"}}, {}, 0,
         "Atenção...\rO troco só pode ser dado do dinheiro recebido.\rR$ 110,00 em CHEQUE "
         "deixaria R$ 10,00 de troco, e o dinheiro recebido é de R$ 0,00.\rInforme no máximo "
         "R$ 100,00 em CHEQUE."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.total);
        db().execute("delete from CUPOMPAGAMENTO");
        messages->clear();
        auto d = dialog(c.total);
        for (const auto &[tipo, valor] : c.valores) {
            choose(d->ComboTipoPagamento, tipo);
            UserInput::typeAndLeave(d->EditValorPago, valor);
            if (!d->PanelPergunta->isVisible())
                break; // refused
            UserInput::clickOn(d->botaoSim);
        }
        QStringList aceitos;
        for (int r = 0; r < d->cdsValores->recordCount(); ++r)
            aceitos << QString::number(
                d->cdsValores->valueAt(r, d->cdsValores->fieldByName("VALOR")).toDouble(), 'f', 2);
        EXPECT_EQ(aceitos, c.aceitos);
        EXPECT_NEAR(d->Troco, c.troco, 0.001);
        if (c.recusa.isEmpty()) {
            EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
            EXPECT_FALSE(d->CupomCancelado);
            EXPECT_NEAR(saleRecords().cdsCupomFiscal->fieldByName("TROCO")->asFloat(), c.troco, 0.001);
        } else {
            EXPECT_EQ(messages->texts(), QStringList{c.recusa});
            EXPECT_TRUE(d->isVisible());
            EXPECT_FALSE(d->PanelPergunta->isVisible());
            // The balance is offered again, in a type still to choose.
            EXPECT_NEAR(d->SaldoRestante, c.total - (aceitos.isEmpty() ? 0 : aceitos.first().toDouble()),
                        0.001);
            EXPECT_EQ(d->EditValorPago->text(),
                      QString::number(d->SaldoRestante, 'f', 2).replace('.', ','));
            EXPECT_TRUE(rows().isEmpty());
            d->close();
        }
    }
}

// Money handed over far above what is due (more change than the largest banknote) is asked
// about before it is taken: "No" leaves the value to type again and takes nothing; "Yes" takes
// it with its change. A note of 200,00 on 100,00 is asked nothing.
TEST_F(EfetuaPagamento, CashFarAboveTheTotalIsAskedAbout)
{
    const QString pergunta = "Atenção...\rO valor recebido está muito acima do total: "
                             "R$ 9.999.999,99 em DINHEIRO para receber R$ 100,00 deixa "
                             "R$ 9.999.899,99 de troco.\rConfirma o valor recebido?";
    auto d = dialog(100);
    choose(d->ComboTipoPagamento, 101);
    messages->answerNo();
    UserInput::typeAndLeave(d->EditValorPago, "9.999.999,99");
    EXPECT_EQ(messages->texts(), QStringList{pergunta});
    EXPECT_FALSE(d->PanelPergunta->isVisible());
    EXPECT_TRUE(d->EditValorPago->hasFocus());
    EXPECT_TRUE(d->cdsValores->isEmpty());

    messages->clear();
    messages->answerYes();
    UserInput::typeAndLeave(d->EditValorPago, "9.999.999,99");
    EXPECT_EQ(messages->texts(), QStringList{pergunta});
    ASSERT_TRUE(d->PanelPergunta->isVisible());
    UserInput::clickOn(d->botaoSim);
    EXPECT_EQ(messages->texts(), QStringList{pergunta}) << "asked once";
    EXPECT_DOUBLE_EQ(d->Troco, 9999899.99);
    EXPECT_EQ(rows(), (QList<QStringList>{{"101", "9999999.99"}}));
    UserInput::clickOn(d->btnFimSair);

    db().execute("delete from CUPOMPAGAMENTO");
    messages->clear();
    auto outra = dialog(100);
    choose(outra->ComboTipoPagamento, 101);
    UserInput::typeAndLeave(outra->EditValorPago, "200,00");
    UserInput::clickOn(outra->botaoSim);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(outra->Troco, 100);
}

TEST_F(EfetuaPagamento, TheConditionLimitsTheTypesOffered)
{
    db().execute("insert into FORMAPAGAMENTO_TIPOPAGAMENTO (ID_EMPRESA, ID_FORMAPAGAMENTO, ID_TIPOPAGAMENTO) values (1, 1, 102)");
    db().execute("insert into FORMAPAGAMENTO_TIPOPAGAMENTO (ID_EMPRESA, ID_FORMAPAGAMENTO, ID_TIPOPAGAMENTO) values (1, 1, 103)");
    auto offered = [](TfNFCupomEfetuaPagamento &d) {
        QStringList l;
        for (int i = 0; i < d.ComboTipoPagamento->count(); ++i)
            if (!d.ComboTipoPagamento->itemText(i).isEmpty())
                l << d.ComboTipoPagamento->itemText(i);
        return l;
    };
    {
        auto d = dialog(10, false, true);
        EXPECT_EQ(offered(*d), (QStringList{"CARTAO", "CREDIARIO"}));
    }
    {
        auto d = dialog(10, false, false);
        EXPECT_EQ(offered(*d), (QStringList{"CARTAO"}));
        d->close();
    }
    // Closing gives the list back whole.
    EXPECT_FALSE(referenceLookups().cdsTipoPagamento->filtered());
    EXPECT_GE(referenceLookups().cdsTipoPagamento->recordCount(), 3);
}

// A type typed that the list does not hold is refused in the list as soon as its letters leave
// the list: under a condition that makes no receivables the clerk's "CR" is told why, the list
// chooses no type (so the value, F2 and Enter all ask for one), and nothing is paid as the type
// the list showed before. A word no type starts with is refused the same way; a type the list
// holds is chosen by its first letters, accents aside. (The letters a clerk types after the
// refused one go to its box, which takes the keyboard.)
TEST_F(EfetuaPagamento, ATypeTypedThatTheListDoesNotHoldIsRefusedThere)
{
    db().execute("update TIPOPAGAMENTO set DESCRICAO = 'CARTÃO' where ID = 102");
    referenceLookups().cdsTipoPagamento->close();
    auto d = dialog(35, true, false);
    auto digita = [&](const QString &texto) {
        messages->clear();
        UserInput::focus(d->ComboTipoPagamento);
        // A word of its own, as a clerk's next word comes after the list's search interval.
        QTest::qWait(QApplication::keyboardInputInterval() + 10);
        UserInput::typeKeys(d->ComboTipoPagamento, texto);
    };
    struct Case { QString digitado; QString mensagem; };
    for (const Case &c :
         {Case{"CR", "Atenção...\rO Tipo de Pagamento \"CREDIARIO\" não é aceito pela Forma de "
                       "Pagamento \"A VISTA\", que não gera Contas à Receber.\rEscolha um dos tipos "
                       "da lista, ou cancele o pagamento e troque a Forma de Pagamento."},
          Case{"X", "Atenção...\rNenhum Tipo de Pagamento da lista começa com \"X\".\rEscolha um "
                      "dos tipos da lista."}}) {
        choose(d->ComboTipoPagamento, 101);
        digita(c.digitado);
        EXPECT_EQ(messages->texts(), QStringList{c.mensagem}) << c.digitado.toStdString();
        EXPECT_EQ(d->ComboTipoPagamento->currentIndex(), -1) << c.digitado.toStdString();
        EXPECT_FALSE(d->ComboTipoPagamento->hasKey()) << c.digitado.toStdString();
        EXPECT_TRUE(d->ComboTipoPagamento->hasFocus());
    }
    // With no type chosen, neither fast close nor the value pays anything.
    messages->clear();
    messages->answerYes();
    press(*d, Qt::Key_F2);
    EXPECT_TRUE(messages->contains("Antes do valor selecione o Tipo de Pagamento.")) << messages->texts().join('|').toStdString();
    messages->clear();
    UserInput::typeAndLeave(d->EditValorPago, "35,00");
    EXPECT_TRUE(messages->contains("Antes do valor selecione o Tipo de Pagamento."));
    EXPECT_FALSE(d->PanelPergunta->isVisible());
    EXPECT_TRUE(d->cdsValores->isEmpty());
    EXPECT_TRUE(rows().isEmpty());

    digita("cartao");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
    EXPECT_EQ(d->ComboTipoPagamento->key().toInt(), 102);
    UserInput::typeAndLeave(d->EditValorPago, "35,00");
    UserInput::clickOn(d->botaoSim);
    EXPECT_EQ(rows(), (QList<QStringList>{{"102", "35.00"}}));
}

// A letter pressed in the payment type's list at a moment of the window system's clock (the
// stamp every key carries), as the clerk pressed it.
void pressAt(QWidget *list, char letter, ulong at)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent e(type, Qt::Key_A + (letter - 'A'), Qt::ShiftModifier, QString(QChar(letter)));
        e.setTimestamp(at);
        QApplication::sendEvent(list, &e);
    }
}

// A word's letters are timed as the clerk pressed them (the window system's stamp on each key):
// a busy machine that hands the program "CHE" with a pause after the C still chooses CHEQUE,
// and letters pressed apart are two words however fast the program takes them.
TEST_F(EfetuaPagamento, TheLettersOfAWordAreTimedAsTheClerkPressedThem)
{
    auto d = dialog(35, true, false);
    const ulong interval = ulong(QApplication::keyboardInputInterval());
    struct Case {
        const char *what;
        QList<ulong> pressed; // C, H and E (when given)
        bool takenLate;
        int chosen;
        QStringList told;
    };
    const ulong later = 100000;
    for (const Case &c : {
             Case{"pressed together, taken late", {1000, 1100, 1150}, true, 104, QStringList()},
             Case{"pressed apart, taken at once", {later, later + interval + 100}, false, -1,
                  {"Atenção...\rNenhum Tipo de Pagamento da lista começa com \"H\".\rEscolha um "
                   "dos tipos da lista."}},
         }) {
        choose(d->ComboTipoPagamento, 101);
        messages->clear();
        UserInput::focus(d->ComboTipoPagamento);
        // The letters of the choice above are a word of their own.
        QTest::qWait(int(interval) + 10);
        pressAt(d->ComboTipoPagamento, 'C', c.pressed[0]);
        if (c.takenLate)
            QTest::qWait(int(interval) + 100);
        for (qsizetype i = 1; i < c.pressed.size(); ++i)
            pressAt(d->ComboTipoPagamento, "CHE"[i], c.pressed[i]);
        EXPECT_EQ(messages->texts(), c.told) << c.what;
        if (c.chosen < 0)
            EXPECT_FALSE(d->ComboTipoPagamento->hasKey()) << c.what;
        else
            EXPECT_EQ(d->ComboTipoPagamento->key().toInt(), c.chosen) << c.what;
    }
}

// A refused word is over once its box is answered: the clerk who typed "CR" (no type of the
// list offers starts so), read why and at once typed "CHE" gets CHEQUE, though the letters came within
// the keyboard interval of the refused R. A word does not run on across a stay in another box
// either: a D typed before leaving the list and a C typed on coming back are two words.
TEST_F(EfetuaPagamento, ARefusedWordEndsWithItsBox)
{
    auto d = dialog(35, true, false);
    choose(d->ComboTipoPagamento, 101);
    messages->clear();
    UserInput::focus(d->ComboTipoPagamento);
    QTest::qWait(QApplication::keyboardInputInterval() + 10);
    const ulong t = 50000;
    pressAt(d->ComboTipoPagamento, 'C', t);
    pressAt(d->ComboTipoPagamento, 'R', t + 80);
    // Under a condition that makes no receivables, "CR" is the credit type the list leaves out.
    ASSERT_EQ(messages->texts().size(), 1);
    const QString refused = messages->texts().front();
    EXPECT_TRUE(refused.contains("\"CREDIARIO\" não é aceito")) << refused.toStdString();
    EXPECT_FALSE(d->ComboTipoPagamento->hasKey());
    // The box was answered at once (the scripted answer): the next letters follow the R by
    // well under the interval.
    pressAt(d->ComboTipoPagamento, 'C', t + 200);
    pressAt(d->ComboTipoPagamento, 'H', t + 260);
    pressAt(d->ComboTipoPagamento, 'E', t + 310);
    EXPECT_EQ(messages->texts(), QStringList{refused});
    EXPECT_EQ(d->ComboTipoPagamento->key().toInt(), 104);
    EXPECT_TRUE(d->ComboTipoPagamento->hasFocus());

    choose(d->ComboTipoPagamento, 101);
    messages->clear();
    UserInput::focus(d->ComboTipoPagamento);
    QTest::qWait(QApplication::keyboardInputInterval() + 10);
    pressAt(d->ComboTipoPagamento, 'D', t + 5000);
    UserInput::focus(d->GridValores);
    UserInput::focus(d->ComboTipoPagamento);
    pressAt(d->ComboTipoPagamento, 'C', t + 5050);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
    EXPECT_TRUE(d->ComboTipoPagamento->listValue("DESCRICAO").toString().startsWith('C'));
}

} // namespace
