/*
 * Enters a supplier's payable, alone or as a series of instalments, or changes an existing one.
 * The main inputs are bound to the shared payables dataset, so typed values reach the record and
 * the save checks the fields themselves. FormShow loads the lookup lists, lets the base form
 * prepare the record and then writes the defaults of a new one. Choosing a payment form fills
 * ListaIntervalo and m_formaGeraParcelas, which decide the due dates at save time. bbGravarClick
 * validates, writes one record per instalment and leaves the last to the base's save.
 */
#include "finance/accounts/payables/LancamentosAPagarCad.h"

#include "core/FormSupport.h"
#include "customers/CustomersData.h"
#include "finance/accounts/Instalments.h"
#include "finance/accounts/payables/PayableSettlement.h"
#include "finance/accounts/payables/PayablesData.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "data/PostingAccounts.h"
#include "data/BusinessClock.h"
#include "data/FinanceLookups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// Shared by two checks in bbGravarClick, one for an empty box and one for a number below 1, so
// both give the user the same text.
const QString kParcela =
    QStringLiteral("Atenção... \nO campo \"Parcela\" deve conter no minimo um ( 1 ).");
const QString kParcelaDe =
    QStringLiteral("Atenção... \nO campo \"Parcela de\" deve conter no minimo um ( 1 ).");

} // namespace

// Sets the dataset first, because the helper lambdas below bind each input to it as they create
// it.
TfLancamentosAPagarCad::TfLancamentosAPagarCad(QWidget *owner) : TfFormBaseLancamentos(owner)
{
    setObjectName(QStringLiteral("fLancamentosAPagarCad"));
    setWindowTitle(QStringLiteral("Contas à Pagar"));
    ClientDataSet *ds = payablesData().cdsLancamento_A_Pagar;
    setDataSet(ds);

    auto *corpo = new QWidget(this);
    auto *form = new QFormLayout(corpo);
    LNomeFantasia = new QLabel(corpo);
    LNomeFantasia->setObjectName(QStringLiteral("LNomeFantasia"));
    QFont negrito = LNomeFantasia->font();
    negrito.setBold(true);
    LNomeFantasia->setFont(negrito);
    form->addRow(QStringLiteral("Nome Fornecedor"), LNomeFantasia);
    auto edit = [&](const char *nome, const char *campo, const QString &rotulo, int largura) {
        auto *e = new QLineEdit(corpo);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaximumWidth(largura);
        FieldBinding::bind(e, ds, QString::fromLatin1(campo));
        form->addRow(rotulo, e);
        return e;
    };
    auto data = [&](const char *nome, const char *campo, const QString &rotulo) {
        auto *d = new QDateEdit(corpo);
        d->setObjectName(QString::fromLatin1(nome));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        FieldBinding::bind(d, ds, QString::fromLatin1(campo));
        form->addRow(rotulo, d);
        return d;
    };
    DBEditNum_Nota = edit("DBEditNum_Nota", "NUM_NOTA", QStringLiteral("Nº Cupom / Nota"), 120);
    DBEditParcela = edit("DBEditParcela", "PARCELA", QStringLiteral("Parcela"), 70);
    DBEditParcela_de = edit("DBEditParcela_de", "PARCELA_DE", QStringLiteral("Total de Parcelas"), 70);
    JvDBDateEditEmissao = data("JvDBDateEditEmissao", "DT_EMISSAO", QStringLiteral("Emissão"));
    JvDBDateEditVencimento =
        data("JvDBDateEditVencimento", "DT_VENCIMENTO", QStringLiteral("Vencimento"));
    DBEditValor = edit("DBEditValor", "VALOR", QStringLiteral("Valor"), 120);
    DBEditValor->setAlignment(Qt::AlignRight);
    DBEditNum_Documento =
        edit("DBEditNum_Documento", "NUM_DOCUMENTO", QStringLiteral("Nº Documento"), 260);
    dbl_id_tidodocumento = new QComboBox(corpo);
    dbl_id_tidodocumento->setObjectName(QStringLiteral("dbl_id_tidodocumento"));
    dbl_id_tidodocumento->setMinimumWidth(220);
    // Stores the chosen row's ID in the payable while the combo shows its description. The rows
    // come from a shared lookup dataset that FormShow reloads, as does the chart account combo
    // below.
    FieldBinding::bindLookup(dbl_id_tidodocumento, ds, QStringLiteral("ID_TIPO_DOCUMENTO"),
                             financeLookups().cdsTipoDocumento, QStringLiteral("ID"),
                             QStringLiteral("DESCRICAO"));
    form->addRow(QStringLiteral("Tipo do Documento"), dbl_id_tidodocumento);
    DBLboxPlano_Contas = new QComboBox(corpo);
    DBLboxPlano_Contas->setObjectName(QStringLiteral("DBLboxPlano_Contas"));
    DBLboxPlano_Contas->setMinimumWidth(260);
    FieldBinding::bindLookup(DBLboxPlano_Contas, ds, QStringLiteral("ID_PLANO_CONTA"),
                             financeLookups().cdsPlano_Conta, QStringLiteral("ID"),
                             QStringLiteral("DESCRICAO"));
    form->addRow(QStringLiteral("Plano de Contas"), DBLboxPlano_Contas);
    DBMemoObs = new QPlainTextEdit(corpo);
    DBMemoObs->setObjectName(QStringLiteral("DBMemoObs"));
    DBMemoObs->setMaximumHeight(60);
    FieldBinding::bind(DBMemoObs, ds, QStringLiteral("OBS"));
    form->addRow(QStringLiteral("Observações :"), DBMemoObs);
    auto caixa = [&](const char *nome, const QString &texto) {
        auto *c = new QCheckBox(texto, corpo);
        c->setObjectName(QString::fromLatin1(nome));
        form->addRow(c);
        return c;
    };
    // This box, the form combo and the two boxes below are not bound to the record. They only
    // steer how bbGravarClick builds the instalments.
    chUsarForma = caixa("chUsarForma", QStringLiteral("Usar formas de Vencimento"));
    dblID_FormaPagamento = new QComboBox(corpo);
    dblID_FormaPagamento->setObjectName(QStringLiteral("dblID_FormaPagamento"));
    dblID_FormaPagamento->setMinimumWidth(260);
    lblFormaPagamento =
        new QLabel(QStringLiteral("Formas de Vencimentos (Cálculo dos dias de vencto)"), corpo);
    form->addRow(lblFormaPagamento, dblID_FormaPagamento);
    cbDividir = caixa("cbDividir", QStringLiteral("Dividir valor total nas parcelas"));
    cbFixarDia = caixa("cbFixarDia", QStringLiteral("Fixar apenas o dia de Vencimento"));
    BarraStatus = new QProgressBar(corpo);
    BarraStatus->setObjectName(QStringLiteral("BarraStatus"));
    BarraStatus->setValue(0);
    form->addRow(BarraStatus);
    if (auto *principal = qobject_cast<QVBoxLayout *>(layout()))
        principal->insertWidget(1, corpo);
    // Hidden until chUsarForma is ticked; chUsarFormaClick shows the label and the combo together.
    lblFormaPagamento->setVisible(false);
    dblID_FormaPagamento->setVisible(false);

    // clicked and activated fire only on user action. Resetting the combo from code therefore does
    // not run dblID_FormaPagamentoExit, and code that clears the selection must also clear the
    // state that depends on it.
    Handlers::connect(chUsarForma, &QCheckBox::clicked, this, [this] { chUsarFormaClick(); });
    Handlers::connect(dblID_FormaPagamento, &QComboBox::activated, this,
                      [this] { dblID_FormaPagamentoExit(); });
}

// The order matters: the company's settings are selected before they are consulted, the lists are
// loaded before the base's FormShow, and the defaults are written after it, since they need the
// new record to exist.
void TfLancamentosAPagarCad::FormShow()
{
    ClientDataSet *tipos = financeLookups().cdsTipoDocumento;
    // An open list is closed first so that the document types are read again each time the form is
    // shown.
    if (tipos->active())
        tipos->close();
    tipos->open();
    const int empresa = clientSession().idEmpresa_DM;
    clientSession().SelecionaConfig_Gerais_Empresa(empresa);
    // Any setting other than "N", an empty one included, restricts the payment forms to the
    // current company. Only "N" lists the forms of every company.
    referenceLookups().SelectFormaPagamento(
        PayableSettlement::configuracao("VER_FORMPAGTO_EMPRESA") != QLatin1String("N")
            ? QStringLiteral(" and TIPONOTA <> 'S' and ATIVO = 'S' AND ID_EMPRESA = %1").arg(empresa)
            : QStringLiteral(" and TIPONOTA <> 'S' and ATIVO = 'S' "));
    ClientDataSet *formas = referenceLookups().cdsFormaPagamento;
    dblID_FormaPagamento->clear();
    for (formas->first(); !formas->eof(); formas->next())
        dblID_FormaPagamento->addItem(formas->fieldByName(QStringLiteral("FORMACALCULO"))->asString(),
                                      formas->fieldByName(QStringLiteral("ID"))->asInteger());
    // Filling a combo selects its first item, so the selection is removed; otherwise a form would
    // seem chosen that the user never picked.
    dblID_FormaPagamento->setCurrentIndex(-1);
    financeLookups().SelecionaPlano_de_Contas_Crud(
        QStringLiteral(" and SINAL <> '+' and SINAL <> 'n' and ID_EMPRESA = %1").arg(empresa),
        QStringLiteral(" order by DESCRICAO"));
    // Only the exact setting "S" takes the account from the supplier; any other value uses the
    // fixed payables account. The result is used just for a new payable, so a change keeps the
    // account already stored.
    const int plano = PayableSettlement::configuracao("UTILIZAR_PLANO_CONTA_FORNEC") == QLatin1String("S")
                          ? customersData().RetornaIDPLanoContasFornecedor(id_fornecedor)
                          : postingAccounts().RetornaIDFixoPlanoConta_Conta_Pagar();

    TfFormBaseLancamentos::FormShow();
    ClientDataSet *ds = dsPrinc();
    auto campo = [ds](const char *nome) { return ds->fieldByName(QString::fromLatin1(nome)); };
    if (bInserir) {
        const QDate hoje = businessClock().agora().date();
        campo("TIPO_LANCAMENTO")->setAsString(QStringLiteral("D"));
        campo("ID_FORNECEDOR")->setAsInteger(id_fornecedor);
        campo("PARCELA")->setAsInteger(1);
        campo("PARCELA_DE")->setAsInteger(1);
        campo("ID_CHEQUE_EXT")->setAsInteger(0);
        campo("ID_CHEQUE_INT")->setAsInteger(0);
        campo("ID_EMPRESA")->setAsInteger(empresa);
        campo("ID_USUARIO")->setAsInteger(IDUsuario);
        campo("NUM_NOTA")->setAsString(QStringLiteral("0"));
        campo("DT_EMISSAO")->setAsDate(hoje);
        campo("DT_VENCIMENTO")->setAsDate(hoje);
        // VALOR starts at zero, which the save refuses, so the user has to enter an amount.
        for (const char *zero : {"TOTAL_PAGO", "TOTAL_MULTA", "TOTAL_JUROS", "TOTAL_OUTROS",
                                 "TOTAL_DESCONTO", "QTD_PAGTOS", "VALOR"})
            campo(zero)->setAsFloat(0);
        campo("SERIE_NOTA")->setAsString(QStringLiteral("0"));
        campo("IND_AUTORIZACAO")->setAsString(QStringLiteral("N"));
        campo("ID_PLANO_CONTA")->setAsInteger(plano);
    } else {
        // A change never splits the payable.
        for (QWidget *w : std::initializer_list<QWidget *>{chUsarForma, lblFormaPagamento,
                                                           dblID_FormaPagamento, cbDividir})
            w->setVisible(false);
    }
    DBEditNum_Nota->setFocus();
}

// Unticking drops the chosen form together with its day list and flag, so the save goes back to
// steps of 30 days. The instalment count and due date that the form had already written stay in
// the record.
void TfLancamentosAPagarCad::chUsarFormaClick()
{
    const bool usar = chUsarForma->isChecked();
    lblFormaPagamento->setVisible(usar);
    dblID_FormaPagamento->setVisible(usar);
    if (!usar) {
        dblID_FormaPagamento->setCurrentIndex(-1);
        ListaIntervalo.clear();
        m_formaGeraParcelas = false;
    }
}

void TfLancamentosAPagarCad::dblID_FormaPagamentoExit()
{
    // Cleared before the lookup so that an early return cannot leave the previous form's days in
    // force.
    ListaIntervalo.clear();
    m_formaGeraParcelas = false;
    ClientDataSet *formas = referenceLookups().cdsFormaPagamento;
    if (dblID_FormaPagamento->currentIndex() < 0
        || !formas->locate(QStringLiteral("ID"), dblID_FormaPagamento->currentData()))
        return;
    ClientDataSet *ds = dsPrinc();
    // The instalment count is taken over even from a form that does not generate instalments. Such
    // a form returns just below with the flag off, and its due dates then follow the 30-day rule.
    QtdParcelas = formas->fieldByName(QStringLiteral("QTDPARCELAS"))->asInteger();
    ds->fieldByName(QStringLiteral("PARCELA_DE"))->setAsInteger(QtdParcelas);
    if (formas->fieldByName(QStringLiteral("GERACREDIARIO"))->asString().trimmed() != QLatin1String("S"))
        return;
    m_formaGeraParcelas = true;
    Instalments::DiasDaCondicao(formas->fieldByName(QStringLiteral("FORMACALCULO"))->asString(),
                                     ListaIntervalo);
    // Entry 0 sets the first due date, counted from today and not from the issue date: with 28 as
    // the first entry, 3 March gives 31 March. The later entries are used by proximoVencimento.
    if (!ListaIntervalo.isEmpty())
        ds->fieldByName(QStringLiteral("DT_VENCIMENTO"))
            ->setAsDate(businessClock().agora().date().addDays(ListaIntervalo.first()));
}

// Each date is reckoned from the one before it, so intervalo[k] acts as the gap between instalment
// k and the next. With entries 30, 15, 20 and a first due date of 1 March, k = 1 gives 16 March
// and k = 2 gives 5 April.
QDate TfLancamentosAPagarCad::proximoVencimento(const QDate &vencimento, int k,
                                                const QList<int> &intervalo, bool comForma,
                                                int diaFixo)
{
    // With a form but no entry for k, the date is returned unchanged. bbGravarClick does not get
    // there: it requires at least n entries and calls with k below n.
    const bool comIntervalo = comForma && k < intervalo.size();
    if (comForma && !comIntervalo)
        return vencimento;
    const int dias = comIntervalo ? intervalo[k] : 30;
    // With the day fixed the series is monthly: each step of about a month (30 days) moves one
    // calendar month, to the fixed day or the month's last day, so no month is skipped after
    // a short one and none gets two instalments.
    if (diaFixo > 0)
        return Instalments::vencimentoMensal(vencimento, diaFixo, qMax(1, qRound(dias / 30.0)));
    return vencimento.addDays(dias);
}

// The checks run in order and rely on recusarCampo not returning, so the first bad field stops the
// save. All of them, including those on the form's days and on the division, come before the loop,
// so a refusal leaves no instalment posted.
void TfLancamentosAPagarCad::bbGravarClick()
{
    ClientDataSet *ds = dsPrinc();
    auto campo = [ds](const char *nome) { return ds->fieldByName(QString::fromLatin1(nome)); };
    // The empty boxes are tested on the widgets' text and the numbers on the bound fields.
    if (DBEditNum_Nota->text().trimmed().isEmpty())
        recusarCampo(QStringLiteral("Atenção... \nO campo \"Nº Cupom / Nota\" deve "
                                    "conter no minimo zero ( 0 )."),
                     DBEditNum_Nota);
    if (DBEditParcela->text().trimmed().isEmpty())
        recusarCampo(kParcela, DBEditParcela);
    if (DBEditParcela_de->text().trimmed().isEmpty())
        recusarCampo(kParcelaDe, DBEditParcela_de);
    if (campo("PARCELA")->asInteger() <= 0)
        recusarCampo(kParcela, DBEditParcela);
    if (campo("PARCELA_DE")->asInteger() <= 0)
        recusarCampo(kParcelaDe, DBEditParcela_de);
    // Written as a negated comparison so that anything not greater than zero is refused.
    if (!(campo("VALOR")->asFloat() > 0))
        recusarCampo(QStringLiteral("Atenção... \nO campo \"Valor\" deve ser maior que "
                                    "zero ( 0 )."),
                     DBEditValor);
    if (campo("ID_TIPO_DOCUMENTO")->isNull() || campo("ID_TIPO_DOCUMENTO")->asInteger() <= 0)
        recusarCampo(QStringLiteral("Atenção... \nO campo \"Tipo de Documento\" "
                                    "deve ser preenchido."),
                     dbl_id_tidodocumento);
    if (campo("ID_PLANO_CONTA")->isNull() || campo("ID_PLANO_CONTA")->asInteger() <= 0)
        recusarCampo(QStringLiteral("Atenção... \nO campo \"Plano de Contas\" "
                                    "deve ser preenchido."),
                     DBLboxPlano_Contas);

    if (bInserir) {
        const int n = campo("PARCELA_DE")->asInteger();
        // Days are taken from the form only if it generates instalments and is still selected. The
        // total can be edited after the choice, so the list may be too short: a form with 3
        // entries and a total raised to 4 is refused.
        const bool comForma = m_formaGeraParcelas && dblID_FormaPagamento->currentIndex() >= 0;
        // A form that cannot give each instalment a due date is refused, as at a sale's
        // closing.
        if (comForma && ListaIntervalo.size() < n)
            recusarCampo(
                QStringLiteral("Atenção...\nA Forma de Pagamento \"%1\" não tem os dias de "
                               "vencimento de todas as %2 parcelas.")
                    .arg(dblID_FormaPagamento->currentText())
                    .arg(n),
                dblID_FormaPagamento);
        // The typed values are copied out now because append() in the loop moves to a new record,
        // where the fields no longer hold them.
        const QString nota = campo("NUM_NOTA")->asString();
        const QDate emissao = campo("DT_EMISSAO")->asDate();
        QDate vencimento = campo("DT_VENCIMENTO")->asDate();
        const QString obs = campo("OBS")->asString();
        const int tipoDoc = campo("ID_TIPO_DOCUMENTO")->asInteger();
        const QString documento = campo("NUM_DOCUMENTO")->asString();
        const int plano = campo("ID_PLANO_CONTA")->asInteger();
        // Zero means the day is not fixed. The day comes from the typed due date and is kept for
        // the whole series, so a start on 31 January falls to the last day of February and returns
        // to 31 in March.
        const int diaFixo = cbFixarDia->isChecked() ? vencimento.day() : 0;
        // Divided, the cents that do not split evenly go on the first instalment.
        const QList<double> valores =
            cbDividir->isChecked() ? Instalments::ValoresParcelas(campo("VALOR")->asFloat(), n)
                                   : QList<double>(n, campo("VALOR")->asFloat());
        // Fewer cents than instalments cannot be divided: the user changes the value or the
        // number of instalments.
        if (valores.size() < n)
            recusarCampo(QStringLiteral("Atenção...\nO valor %1 não pode ser dividido em %2 parcelas "
                                        "de pelo menos R$ 0,01.")
                             .arg(Format::formatFloat(QStringLiteral("R$ #,##0.00"),
                                                      campo("VALOR")->asFloat()))
                             .arg(n),
                         DBEditValor);
        BarraStatus->setRange(0, qMax(0, n - 1));
        for (int k = 1; k <= n; ++k) {
            // The first instalment uses the record that is already being inserted; only the
            // following ones need a new one.
            if (k > 1)
                ds->append();
            campo("TIPO_LANCAMENTO")->setAsString(QStringLiteral("D"));
            campo("ID_FORNECEDOR")->setAsInteger(id_fornecedor);
            // A new series is numbered from 1, which replaces whatever was typed in Parcela.
            campo("PARCELA")->setAsInteger(k);
            campo("PARCELA_DE")->setAsInteger(n);
            campo("ID_CHEQUE_EXT")->setAsInteger(0);
            campo("ID_CHEQUE_INT")->setAsInteger(0);
            campo("ID_EMPRESA")->setAsInteger(clientSession().idEmpresa_DM);
            campo("ID_USUARIO")->setAsInteger(IDUsuario);
            campo("NUM_NOTA")->setAsString(nota);
            campo("DT_EMISSAO")->setAsDate(emissao);
            campo("DT_VENCIMENTO")->setAsDate(vencimento);
            for (const char *zero : {"TOTAL_PAGO", "TOTAL_MULTA", "TOTAL_JUROS", "TOTAL_OUTROS",
                                     "TOTAL_DESCONTO", "QTD_PAGTOS"})
                campo(zero)->setAsFloat(0);
            // valores counts from 0 and k from 1. Rounding to cents also covers the undivided
            // case, where the typed amount may have more decimals.
            campo("VALOR")->setAsFloat(Format::roundHalfAway(valores[k - 1], 2));
            campo("SERIE_NOTA")->setAsString(QStringLiteral("0"));
            campo("IND_AUTORIZACAO")->setAsString(QStringLiteral("N"));
            campo("OBS")->setAsString(obs);
            campo("ID_TIPO_DOCUMENTO")->setAsInteger(tipoDoc);
            campo("NUM_DOCUMENTO")->setAsString(documento);
            campo("ID_PLANO_CONTA")->setAsInteger(plano);
            // The last one stays in insert for the base's save and its audit row.
            if (k < n) {
                ds->post();
                // Moves the date on for the next pass, after the current instalment has been
                // posted with its own.
                vencimento = proximoVencimento(vencimento, k, ListaIntervalo, comForma, diaFixo);
            }
            BarraStatus->setValue(k - 1);
        }
    } else if (campo("SERIE_NOTA")->asString().trimmed().isEmpty()) {
        campo("SERIE_NOTA")->setAsString(QStringLiteral("0"));
    }
    // The key is read while the dataset still stands on the last record and is assigned after the
    // base's save, so iID ends up with this value whatever that save does to the dataset or to
    // iID.
    const int id = campo("ID")->asInteger();
    TfFormBaseLancamentos::bbGravarClick();
    iID = id;
}
