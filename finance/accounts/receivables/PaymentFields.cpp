/*
 * Lays out the charge fields of one receivable payment and keeps them consistent with each other.
 * The line edits themselves hold the state: the methods read them back as numbers, calculate over
 * the stored balance and write formatted text. Leaving an amount rederives the rates, leaving a
 * rate rederives the amounts, and both then refresh the amount to pay and what remains. A caller
 * sets the balance before asking for a proposal, since rates and totals are taken over it, and
 * runs conferirValor before pagamento, which takes unreadable text as 0.
 */
#include "finance/accounts/receivables/PaymentFields.h"

#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/EntryBehaviour.h"
#include "platform/ui/Messages.h"
#include "data/ReferenceLookups.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace ReceivableCharges;

// The widget is the parent of all the edits and labels made here. The call to zerar at the end
// fills the charge fields, while the amount to pay and the remaining balance stay blank until a
// recomputation writes them.
PaymentFields::PaymentFields(bool extrasNoValor, QWidget *parent)
    : QWidget(parent), m_extras(extrasNoValor)
{
    setObjectName(QStringLiteral("PaymentFields"));
    auto *grade = new QGridLayout(this);
    grade->setContentsMargins(0, 0, 0, 0);
    auto edit = [this](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(110);
        return e;
    };
    int linha = 0;
    // Makes one grid row, amount on the left and rate on the right. The two pointer parameters are
    // references to members, so the members are assigned here; the slots below copy those
    // pointers, which is why the assignments must come before the connects.
    auto par = [&](const char *vl, const char *tx, const QString &rotuloValor,
                   const QString &rotuloTaxa, QLineEdit *&valor, QLineEdit *&taxa) {
        valor = edit(vl);
        taxa = edit(tx);
        auto *lv = new QLabel(rotuloValor, this);
        auto *lt = new QLabel(rotuloTaxa, this);
        // Two labels a row, in the order of the par calls: interest takes 0 and 1, fee 6 and 7,
        // other charges 8 and 9. ocultarExtras goes by these positions, so a row added or moved
        // changes what it hides.
        m_rotulos << lv << lt;
        grade->addWidget(lv, linha, 0);
        grade->addWidget(valor, linha, 1);
        grade->addWidget(lt, linha, 2);
        grade->addWidget(taxa, linha++, 3);
        limitar(valor, rotuloValor, 15, 2);
        // The rate columns of a payment row: five places, three whole digits (other charges:
        // seven).
        limitar(taxa, rotuloTaxa, qstrcmp(tx, "EditTxOutros") == 0 ? 12 : 8, 5);
        // The check runs first so that a refused value is already zero when the rates are derived.
        // The amount to pay is rewritten as well, so a figure typed there by hand is replaced when
        // a charge field is left.
        connect(valor, &QLineEdit::editingFinished, this, [this, valor] {
            conferirCampo(valor);
            CalcularTaxaSobValor();
            CalcularValorAPagar();
            CalcularSaldoARestar();
        });
        connect(taxa, &QLineEdit::editingFinished, this, [this, taxa] {
            conferirCampo(taxa);
            CalcularValorSobTaxa();
            CalcularValorAPagar();
            CalcularSaldoARestar();
        });
    };
    par("EditVLJuros", "EditTXJuros", QStringLiteral("Valor Juros"), QStringLiteral("Taxa Juros"),
        EditVLJuros, EditTXJuros);
    par("EditVLMulta", "EditTXMulta", QStringLiteral("Valor Multa"), QStringLiteral("Taxa Multa"),
        EditVLMulta, EditTXMulta);
    par("EditVLDesc", "EditTXDesc", QStringLiteral("Valor Desconto"),
        QStringLiteral("Taxa Desconto"), EditVLDesc, EditTXDesc);
    par("EditVlHonorario", "EditTxHonorario", QStringLiteral("Valor Honorário"),
        QStringLiteral("Taxa Honrário"), EditVlHonorario, EditTxHonorario);
    par("EditVlOutros", "EditTxOutros", QStringLiteral("Valor Outros"),
        QStringLiteral("Taxa Outros"), EditVlOutros, EditTxOutros);
    DBEditAPagar = edit("DBEditAPagar");
    edtSaldoARestar = edit("edtSaldoARestar");
    edtSaldoARestar->setReadOnly(true);
    grade->addWidget(new QLabel(QStringLiteral("Valor a Pagar"), this), linha, 0);
    grade->addWidget(DBEditAPagar, linha, 1);
    grade->addWidget(new QLabel(QStringLiteral("Saldo a restante"), this), linha, 2);
    grade->addWidget(edtSaldoARestar, linha++, 3);
    lblCarencia = new QLabel(this);
    lblCarencia->setObjectName(QStringLiteral("lblCarencia"));
    lblDias = new QLabel(this);
    lblDias->setObjectName(QStringLiteral("lblDias"));
    grade->addWidget(lblCarencia, linha, 0, 1, 2);
    grade->addWidget(lblDias, linha, 2, 1, 2);
    limitar(DBEditAPagar, QStringLiteral("Valor a Pagar"), 15, 2);
    // Leaving this field refreshes just the remaining balance, so a partial payment typed here
    // stands.
    connect(DBEditAPagar, &QLineEdit::editingFinished, this, [this] {
        conferirCampo(DBEditAPagar);
        CalcularSaldoARestar();
    });
    zerar();
}

void PaymentFields::limitar(QLineEdit *edit, const QString &rotulo, int precisao, int casas)
{
    // Limits are kept per field so that conferirValor can test them again at saving time, even for
    // a field the user has not left since typing.
    m_limites.insert(edit, Limite{rotulo, precisao, casas});
    EntryBehaviour::typedNumber(edit, precisao, casas, rotulo);
}

bool PaymentFields::cabe(QLineEdit *edit, QString *recusa) const
{
    const auto it = m_limites.constFind(edit);
    const QString t = edit->text().trimmed();
    // A field with no registered limit passes, and so does a blank one, which ler reads as 0.
    if (it == m_limites.constEnd() || t.isEmpty())
        return true;
    const QString motivo = Format::typedNumberRefusal(it->rotulo, t, it->precisao, it->casas);
    if (motivo.isEmpty())
        return true;
    if (recusa)
        *recusa = QStringLiteral("Atenção...\n") + motivo;
    return false;
}

// An amount goes back to 0.00 and a rate to 0.0000. The places are chosen rather than copied from
// the limit, because rates are limited to five places but written with four.
void PaymentFields::conferirCampo(QLineEdit *edit)
{
    QString recusa;
    if (cabe(edit, &recusa))
        return;
    // What no payment column can hold goes back to zero before anything is computed from it.
    escrever(edit, 0, m_limites.value(edit).casas == 2 ? 2 : 4);
    Messages::warning(recusa);
}

// Hiding does not clear: the hidden fields keep their text, and pagamento still reads them.
void PaymentFields::ocultarExtras()
{
    // Rows 3 and 4 (fee and other charges): four labels from the seventh on.
    for (int i = 6; i < 10 && i < m_rotulos.size(); ++i)
        m_rotulos[i]->setVisible(false);
    for (QLineEdit *e : {EditVlHonorario, EditTxHonorario, EditVlOutros, EditTxOutros})
        e->setVisible(false);
}

void PaymentFields::listarTiposPagamento(QComboBox *combo)
{
    ClientDataSet *tipos = referenceLookups().cdsTipoPagamento;
    // The lookup is shared and may still be open from an earlier use; closing it first makes open
    // read the types again.
    if (tipos->active())
        tipos->close();
    tipos->open();
    combo->clear();
    for (tipos->first(); !tipos->eof(); tipos->next())
        combo->addItem(tipos->fieldByName(QStringLiteral("DESCRICAO"))->asString(),
                       tipos->fieldByName(QStringLiteral("ID"))->asInteger());
    // Adding the first item to an empty combo selects it, so the choice is cleared after the list
    // is filled.
    combo->setCurrentIndex(-1);
}

// Text that is not a number gives 0 without a message; telling the user is left to conferirCampo
// and conferirValor.
double PaymentFields::ler(const QLineEdit *edit)
{
    bool ok = false;
    const double v = Format::typedValue(edit->text().trimmed(), &ok);
    return ok ? v : 0;
}

// Only two masks exist: 2 gives two places, and any other count is shown with four. Setting text
// from code does not emit editingFinished, so the recomputations can write fields without
// triggering one another.
void PaymentFields::escrever(QLineEdit *edit, double valor, int casas)
{
    edit->setText(Format::formatFloat(casas == 2 ? QStringLiteral("0.00") : QStringLiteral("0.0000"),
                                      Format::roundHalfAway(valor, casas)));
}

// Stores the balance without touching the fields; propor or the Calcular methods must follow for
// rates and totals to reflect it.
void PaymentFields::setSaldo(double saldo)
{
    m_saldo = Format::roundHalfAway(saldo, 2);
}

// The amount to pay and the remaining balance are left as they were.
void PaymentFields::zerar()
{
    for (QLineEdit *e : {EditVLJuros, EditVLMulta, EditVLDesc, EditVlHonorario, EditVlOutros})
        escrever(e, 0, 2);
    for (QLineEdit *e : {EditTXJuros, EditTXMulta, EditTXDesc, EditTxHonorario, EditTxOutros})
        escrever(e, 0, 4);
}

// The discount is read from its field before the proposal overwrites it. The rates are then
// derived from the rounded amounts, so the proposal's own fine rate is not used here.
void PaymentFields::propor(const QDate &vencimento, const QDate &pagamento,
                           const Settings &settings, Variant variant, const Historico &historico)
{
    const Proposal p = ReceivableCharges::propor(m_saldo, vencimento, pagamento, settings, variant,
                                                 ler(EditVLDesc), historico);
    lblCarencia->setText(QStringLiteral("Dias de Carência : %1").arg(settings.diasCarencia));
    lblDias->setText(p.atrasado ? QStringLiteral("Dias de atraso : ( %1 )").arg(p.dias)
                                : QStringLiteral("Dias adiantado : ( %1 )").arg(p.dias));
    lblDias->setStyleSheet(p.atrasado ? QStringLiteral("color: red;")
                                      : QStringLiteral("color: blue;"));
    escrever(EditVLJuros, p.juros, 2);
    escrever(EditVLMulta, p.multa, 2);
    escrever(EditVLDesc, p.desconto, 2);
    if (variant.manterDescontoExistente) {
        // The dialog clears other charges and fee with every proposal.
        escrever(EditVlOutros, 0, 2);
        escrever(EditVlHonorario, 0, 2);
    }
    CalcularTaxaSobValor();
    CalcularValorAPagar();
    CalcularSaldoARestar();
}

// Rewrites all the pairs, not just the edited one, with amounts brought to two places before use.
// An amount of 5.00 over a balance of 200.00 gives a rate of 2.5000; over a zero balance the rate
// is 0.
void PaymentFields::CalcularTaxaSobValor()
{
    for (auto [valor, taxa] : {std::pair{EditVLJuros, EditTXJuros}, {EditVLMulta, EditTXMulta},
                               {EditVLDesc, EditTXDesc}, {EditVlHonorario, EditTxHonorario},
                               {EditVlOutros, EditTxOutros}}) {
        escrever(valor, ler(valor), 2);
        escrever(taxa, taxaDoValor(ler(valor), m_saldo), 4);
    }
}

// The reverse of CalcularTaxaSobValor, also for all the pairs: a rate of 2.5000 over 200.00 writes
// 5.00 in the amount.
void PaymentFields::CalcularValorSobTaxa()
{
    for (auto [valor, taxa] : {std::pair{EditVLJuros, EditTXJuros}, {EditVLMulta, EditTXMulta},
                               {EditVLDesc, EditTXDesc}, {EditVlHonorario, EditTxHonorario},
                               {EditVlOutros, EditTxOutros}}) {
        escrever(taxa, ler(taxa), 4);
        escrever(valor, valorDaTaxa(ler(taxa), m_saldo), 2);
    }
}

// With a balance of 1000.00, interest 20.00, fine 10.00 and discount 5.00 this writes 1025.00. Fee
// and other charges join the sum only if the widget was built to count them.
void PaymentFields::CalcularValorAPagar()
{
    const double extras = m_extras ? ler(EditVlHonorario) + ler(EditVlOutros) : 0;
    escrever(DBEditAPagar, m_saldo + ler(EditVLJuros) + ler(EditVLMulta) + extras - ler(EditVLDesc),
             2);
}

// Normalises the amount to pay to two places before subtracting it. Paying 60.00 on a balance of
// 100.00 without charges leaves 40.00.
void PaymentFields::CalcularSaldoARestar()
{
    escrever(DBEditAPagar, ler(DBEditAPagar), 2);
    edtSaldoARestar->setText(Format::formatFloat(
        QStringLiteral("##0.00"),
        Format::roundHalfAway(limitePagamento(m_saldo, ler(EditVLJuros), ler(EditVLMulta),
                                              ler(EditVLDesc), ler(EditVlOutros),
                                              ler(EditVlHonorario))
                                  - ler(DBEditAPagar),
                              2)));
}

double PaymentFields::valorAPagar() const
{
    return Format::roundHalfAway(ler(DBEditAPagar), 2);
}

// Both sides are rounded to cents, so the 0.001 absorbs floating-point noise while one cent too
// much, a difference of 0.01, is still caught.
bool PaymentFields::excedeLimite() const
{
    const double extrasOutros = m_extras ? ler(EditVlOutros) : 0;
    const double extrasHonor = m_extras ? ler(EditVlHonorario) : 0;
    return valorAPagar() > limitePagamento(m_saldo, ler(EditVLJuros), ler(EditVLMulta),
                                           ler(EditVLDesc), extrasOutros, extrasHonor) + 0.001;
}

// Limits are tested before the totals, because a total built on a value its column cannot hold
// means nothing. The hash has no fixed order, so with several bad fields any of them may be the
// one reported and focused.
void PaymentFields::conferirValor() const
{
    for (auto it = m_limites.constBegin(); it != m_limites.constEnd(); ++it) {
        QString recusa;
        if (!cabe(it.key(), &recusa)) {
            Messages::warning(recusa);
            it.key()->setFocus();
            abortSilently();
        }
    }
    if (excedeLimite()) {
        Messages::warning(QStringLiteral("Atenção...\nPara pagar um valor maior que o Saldo, jogue o "
                                         "acréscimo em Juros ou Multa."));
        abortSilently();
    }
    // The value is already rounded to cents, so 0.004 counts as zero and is refused; the negated
    // test also refuses a value that is not a number.
    if (!(valorAPagar() > 0)) {
        Messages::warning(
            QStringLiteral("Atenção...\nNão é permitido pagamento menor ou igual a zero (0)."));
        abortSilently();
    }
}

// Copies what the fields hold without checking it, with fee and other charges included whether or
// not they count in the amount to pay.
ReceivableSettlement::Pagamento PaymentFields::pagamento() const
{
    ReceivableSettlement::Pagamento p;
    p.valor = valorAPagar();
    p.juros = ler(EditVLJuros);
    p.multa = ler(EditVLMulta);
    p.desconto = ler(EditVLDesc);
    p.outros = ler(EditVlOutros);
    p.honorarios = ler(EditVlHonorario);
    p.taxaJuros = ler(EditTXJuros);
    p.taxaMulta = ler(EditTXMulta);
    p.taxaDesconto = ler(EditTXDesc);
    p.taxaOutros = ler(EditTxOutros);
    p.taxaHonorarios = ler(EditTxHonorario);
    return p;
}

// The date keeps the QDateEdit default and the combo stays empty until the caller sets the date
// and fills the list, for example with listarTiposPagamento.
void PaymentFields::linhasDataETipo(QFormLayout *form, QWidget *corpo, QDateEdit *&data,
                                    QComboBox *&tipo)
{
    data = new QDateEdit(corpo);
    data->setObjectName(QStringLiteral("JvDBDateEditPagamento"));
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    data->setCalendarPopup(true);
    form->addRow(QStringLiteral("Data do Pagamento"), data);
    tipo = new QComboBox(corpo);
    tipo->setObjectName(QStringLiteral("dblTipoPagamento"));
    tipo->setMinimumWidth(220);
    form->addRow(QStringLiteral("Tipo de Pagamento"), tipo);
}

QLineEdit *PaymentFields::linhaSaldo(QFormLayout *form, QWidget *corpo)
{
    auto *saldo = new QLineEdit(corpo);
    saldo->setObjectName(QStringLiteral("edtSaldo"));
    saldo->setReadOnly(true);
    saldo->setAlignment(Qt::AlignRight);
    saldo->setMaximumWidth(110);
    form->addRow(QStringLiteral("Valor Saldo"), saldo);
    return saldo;
}
