/*
 * Shows a customer's cheques in a read-only grid, with the hand-over, return and operation account
 * of the selected one beside it. The constructor binds the widgets to the datasets of
 * chequesData(), so loading a dataset is what refreshes the screen. mostrarCliente checks the
 * viewing right and loads the customer's cheques; mostrarChequeAtual then takes the current row's
 * ID and loads the dependent datasets, and a click on the grid repeats that second step.
 * InformacoesOperacao runs last and fills the account labels, which are not bound to a field. The
 * page registers itself with the customer registry during static initialisation.
 */
#include "finance/customertabs/AbaHistoricoCheques.h"

#include "core/ScreenRights.h"

#include "customers/registry/CadClienteDizimista.h"
#include "customers/registry/tabs/AbasComuns.h"

#include "core/WaitScreenProgram.h"
#include "finance/banking/cheques/ChequesData.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace AbasCliente;

namespace {

// The edit is owned by parent and shows the field through its binding, so no code here copies
// values into it.
QLineEdit *campoLeitura(QWidget *parent, const char *nome, ClientDataSet *ds, const char *field)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    FieldBinding::bind(e, ds, QString::fromLatin1(field));
    return e;
}

QCheckBox *marca(QWidget *parent, const char *nome, const QString &texto, ClientDataSet *ds,
                 const char *field)
{
    auto *c = new QCheckBox(texto, parent);
    c->setObjectName(QString::fromLatin1(nome));
    FieldBinding::bind(c, ds, QString::fromLatin1(field));
    // Read-only: the box shows the flag and takes no click.
    c->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Ignoring the mouse does not stop the keyboard; without focus the box cannot be toggled with
    // the space bar either.
    c->setFocusPolicy(Qt::NoFocus);
    return c;
}

} // namespace

// Only builds and binds the widgets; no cheque is selected here. The data arrives with
// mostrarCliente.
AbaHistoricoCheques::AbaHistoricoCheques(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tshChequeExterno"));
    ClientDataSet *cheques = chequesData().cdsCheque_Externo;
    ClientDataSet *repassado = chequesData().cdsCheque_Externo_Repassado;
    ClientDataSet *devolvido = chequesData().cdsCheque_Externo_Devolvido;
    auto *layout = new QVBoxLayout(this);
    lblCliente = rotulo(this, "lblCliente", QStringLiteral("Cliente : "));
    QFont f = lblCliente->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 1);
    lblCliente->setFont(f);
    layout->addWidget(lblCliente);

    JvDBUltimGrid4 = new DataGrid(this);
    JvDBUltimGrid4->setObjectName(QStringLiteral("JvDBUltimGrid4"));
    JvDBUltimGrid4->setReadOnly(true);
    JvDBUltimGrid4->setDataSet(cheques);
    // The two lists are matched by position, field name against heading, so a column must be added
    // or removed at the same place in both.
    JvDBUltimGrid4->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("NUM_NOTA"), QStringLiteral("NUM_CHEQUE"),
         QStringLiteral("EMISSAO"), QStringLiteral("VENCIMENTO"), QStringLiteral("xValor"),
         QStringLiteral("CPF"), QStringLiteral("CNPJ"), QStringLiteral("CORRENTISTA"),
         QStringLiteral("xCH_Repassado"), QStringLiteral("xCH_Devolvido"),
         QStringLiteral("AVALISTA_TERCEIRO")},
        {QStringLiteral("ID"), QStringLiteral("Nº Nota"), QStringLiteral("Nº Cheque"),
         QStringLiteral("Emissão"), QStringLiteral("Vencimento"), QStringLiteral("Valor"),
         QStringLiteral("CPF"), QStringLiteral("CNPJ"), QStringLiteral("Correntista"),
         QStringLiteral("Repassado"), QStringLiteral("Devolvido"),
         QStringLiteral("Avalista / Terceiro")});
    // Stretch 3 against the 2 of the lower area gives the grid about three fifths of the spare
    // height.
    layout->addWidget(JvDBUltimGrid4, 3);

    auto *baixo = new QHBoxLayout;
    auto *caixaRepasse = new QGroupBox(QStringLiteral("Dados - Cheque Repassado"), this);
    auto *formRepasse = new QFormLayout(caixaRepasse);
    edtMotivo = campoLeitura(caixaRepasse, "edtMotivo", repassado, "MOTIVO");
    edtNomeRepasse = campoLeitura(caixaRepasse, "edtNomeRepasse", repassado, "NOME_REPASSE");
    edtDataRepasse = campoLeitura(caixaRepasse, "edtDataRepasse", repassado, "DATA_REPASSE");
    formRepasse->addRow(QStringLiteral("Motivo :"), edtMotivo);
    formRepasse->addRow(QStringLiteral("Repassado para :"), edtNomeRepasse);
    formRepasse->addRow(QStringLiteral("Data Repasse :"), edtDataRepasse);
    auto *marcas = new QVBoxLayout;
    // These four flags come from the cheque's own row, although they sit in the hand-over box,
    // whose edits read the hand-over dataset.
    chkDevolvido = marca(caixaRepasse, "chkDevolvido", QStringLiteral("Cheque Devolvido."), cheques, "CH_DEVOLVIDO");
    chkRepassado = marca(caixaRepasse, "chkRepassado", QStringLiteral("Cheque Repassado para terceiros."),
                         cheques, "CH_REPASSADO");
    chkDepositado = marca(caixaRepasse, "chkDepositado", QStringLiteral("Cheque Depositado."), cheques,
                          "CH_DEPOSITADO");
    chkAntecipado = marca(caixaRepasse, "chkAntecipado", QStringLiteral("Cheque Antecipado"), cheques,
                          "CH_ANTECIPADO");
    for (QCheckBox *c : {chkDevolvido, chkRepassado, chkDepositado, chkAntecipado})
        marcas->addWidget(c);
    lblContaOperacao = rotulo(caixaRepasse, "lblContaOperacao", QStringLiteral("Nº da Conta da Operação :"));
    lblNumContaOperacao = rotulo(caixaRepasse, "lblNumContaOperacao");
    auto *conta = new QHBoxLayout;
    conta->addWidget(lblContaOperacao);
    conta->addWidget(lblNumContaOperacao, 1);
    marcas->addLayout(conta);
    formRepasse->addRow(marcas);
    baixo->addWidget(caixaRepasse, 1);

    auto *caixaDevolvido = new QGroupBox(QStringLiteral("Dados - Cheque Devolvido"), this);
    auto *grade = new QGridLayout(caixaDevolvido);
    // Each entry holds the address of a member pointer, so the loop below can create the edit and
    // store it in that member. A new field needs only one more line here.
    const struct
    {
        QLineEdit **edit;
        const char *nome, *field, *titulo;
    } campos[] = {
        {&edtDataDevolucao, "edtDataDevolucao", "DATA_DEVOLUCAO", "Data Devolução :"},
        {&edtTotalPago, "edtTotalPago", "TOTAL_PAGO", "Total Pago :"},
        {&edtDataQuitacao, "edtDataQuitacao", "DATA_QUITACAO", "Data Quitação :"},
        {&edtQuitado, "edtQuitado", "QUITADO", "Quitado :"},
        {&edtDtUltPagto, "edtDtUltPagto", "DT_ULT_PAGTO", "Último Pagamento :"},
        {&edtTotalMulta, "edtTotalMulta", "TOTAL_MULTA", "Total Multa :"},
        {&edtTotalJuros, "edtTotalJuros", "TOTAL_JUROS", "Total Juros :"},
        {&edtTotalDesconto, "edtTotalDesconto", "TOTAL_DESCONTO", "Total Desconto :"},
        {&edtQtdPagtos, "edtQtdPagtos", "QTD_PAGTOS", "Qtd. Pagamentos :"},
        {&edtSaldo, "edtSaldo", "xSaldo", "Saldo :"},
    };
    int i = 0;
    for (const auto &c : campos) {
        *c.edit = campoLeitura(caixaDevolvido, c.nome, devolvido, c.field);
        // Two label and edit pairs go on each row. For i = 3 the row is 3 / 2 = 1, the label takes
        // column 2 and the edit column 3. The titles contain accents and are decoded as UTF-8.
        grade->addWidget(new QLabel(QString::fromUtf8(c.titulo), caixaDevolvido), i / 2, (i % 2) * 2);
        grade->addWidget(*c.edit, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    GridDevolvidoPagamentos = new DataGrid(caixaDevolvido);
    GridDevolvidoPagamentos->setObjectName(QStringLiteral("GridDevolvidoPagamentos"));
    GridDevolvidoPagamentos->setReadOnly(true);
    GridDevolvidoPagamentos->setDataSet(chequesData().cdsCheque_Externo_Dev_Pagto);
    GridDevolvidoPagamentos->dataModel()->setColumns(
        {QStringLiteral("PARCELA_PG"), QStringLiteral("DT_PAGAMENTO"),
         QStringLiteral("lookupTipoDePagamento"), QStringLiteral("VALOR")},
        {QStringLiteral("Parcela"), QStringLiteral("Pagamento"), QStringLiteral("Tipo"),
         QStringLiteral("Valor")});
    GridDevolvidoPagamentos->setMinimumHeight(80);
    GridDevolvidoPagamentos->setMaximumHeight(120);
    // Rounding up puts the grid below the last used row even with an odd number of fields. The ten
    // fields fill rows 0 to 4 and give (10 + 1) / 2 = 5; eleven would fill rows 0 to 5 and give 6.
    grade->addWidget(GridDevolvidoPagamentos, (i + 1) / 2, 0, 1, 4);
    baixo->addWidget(caixaDevolvido, 1);
    layout->addLayout(baixo, 2);

    // Hidden until InformacoesOperacao finds an account to show.
    lblContaOperacao->setVisible(false);
    lblNumContaOperacao->setVisible(false);
    connect(JvDBUltimGrid4, &QAbstractItemView::clicked, this,
            [this] { Handlers::run([this] { JvDBUltimGrid4CellClick(); }); });
}

// The heading is set first, then either replaced by the refusal text or kept above the loaded
// list. Both paths end by refreshing the details, so those of the previous customer are not left
// standing.
void AbaHistoricoCheques::mostrarCliente(int idCliente)
{
    m_idCliente = idCliente;
    lblCliente->setText(cabecalhoCliente(idCliente));
    // The customers' cheques are their registry's data: a profile that may not view them sees
    // none of them here either.
    const QString cheques = QStringLiteral("TfCadCheque_Externo");
    if (!ScreenRights::permiteNoCadastro(cheques, ScreenRights::Operacao::Consultar)) {
        // Closing the dataset empties the grid, and the call after it then finds no current cheque
        // and reloads the details for ID 0.
        chequesData().cdsCheque_Externo->close();
        mostrarChequeAtual();
        // Only the first line of the refusal text is kept, as the heading is a single label.
        lblCliente->setText(ScreenRights::textoRecusa(ScreenRights::Operacao::Consultar,
                                                      ScreenRights::doCadastro(cheques).nome)
                                .section('\n', 0, 0));
        return;
    }
    // Lives to the end of the method, so it covers both the list and the detail queries that
    // follow.
    ScreenProgressGuard espera;
    chequesData().SelecionarChequeExterno(QStringLiteral(" and ID_EMPRESA =%1 and ID_CLIENTE =%2")
                                              .arg(empresa())
                                              .arg(idCliente),
                                          QStringLiteral(" Order By VENCIMENTO, VALOR "));
    mostrarChequeAtual();
}

void AbaHistoricoCheques::JvDBUltimGrid4CellClick()
{
    mostrarChequeAtual();
}

// With no active or no filled list the id is 0, and the detail queries still run with it; skipping
// them would leave the previous cheque's data in the bound fields.
void AbaHistoricoCheques::mostrarChequeAtual()
{
    ClientDataSet *ds = chequesData().cdsCheque_Externo;
    const int id = ds->active() && !ds->isEmpty() ? ds->fieldByName(QStringLiteral("ID"))->asInteger() : 0;
    chequesData().SelecionarChequeExternoRepassadoID(id);
    chequesData().SelecionarChequeExternoDevolvidoID(id);
    chequesData().SelecionarChequeExternoDevolvido_PG(id);
    // Depends only on the cheque's own row, whose flags decide which operation to look up.
    InformacoesOperacao();
}

// Starts by hiding and clearing the labels, so any early exit or failed lookup leaves no account
// from the cheque shown before.
void AbaHistoricoCheques::InformacoesOperacao()
{
    lblContaOperacao->setVisible(false);
    lblNumContaOperacao->setVisible(false);
    lblNumContaOperacao->clear();
    ClientDataSet *ds = chequesData().cdsCheque_Externo;
    if (!ds->active() || ds->isEmpty())
        return;
    const int id = ds->fieldByName(QStringLiteral("ID"))->asInteger();
    // The account of the operation: the deposit's, or the anticipation's, which wins when the
    // cheque had both. Each half of the listing reads its own operation's account.
    auto conta = [&](const char *flag, const char *tipo) {
        // For cheque 42 of company 1 and the deposit flag this gives CH.ID=42, CH.ID_EMPRESA = 1
        // and CH.CH_DEPOSITADO = 'S'. The same text is passed for both halves of the listing.
        const QString cond = QStringLiteral(" and CH.ID=%1 and CH.ID_EMPRESA = %2 and CH.%3 = 'S' ")
                                 .arg(id)
                                 .arg(empresa())
                                 .arg(QLatin1String(flag));
        // Finding nothing leaves the labels untouched, so a failed anticipation lookup keeps the
        // deposit account already shown.
        if (!chequesData().SelecionarControle_Cheque_Externo(cond, cond, QString()))
            return;
        ClientDataSet *c = chequesData().cdsControle_Cheque_Externo;
        // Fallback: the account of the row the listing opens on, used when no row carries the
        // wanted TIPOOPERACAO.
        QString numero = c->fieldByName(QStringLiteral("NUM_CONTA"))->asString();
        for (c->first(); !c->eof(); c->next()) {
            if (c->fieldByName(QStringLiteral("TIPOOPERACAO"))->asString().trimmed()
                == QLatin1String(tipo)) {
                numero = c->fieldByName(QStringLiteral("NUM_CONTA"))->asString();
                break;
            }
        }
        lblNumContaOperacao->setText(numero);
        lblContaOperacao->setVisible(true);
        lblNumContaOperacao->setVisible(true);
    };
    // The order of these two tests gives the anticipation its precedence: it runs second and
    // overwrites the number the deposit wrote. Swapping them would reverse that.
    if (ds->fieldByName(QStringLiteral("CH_DEPOSITADO"))->asString() == QLatin1String("S"))
        conta("CH_DEPOSITADO", "Depositado");
    if (ds->fieldByName(QStringLiteral("CH_ANTECIPADO"))->asString() == QLatin1String("S"))
        conta("CH_ANTECIPADO", "Antecipado");
}

namespace {

// The constant exists for its initialiser, which adds the page when the program's static objects
// are set up. The function passed in receives the registry form and hosts the page in its cheque
// tab.
const bool paginaCheques = customerRegistryTabs().add(50, [](TfCadClienteDizimista &form) {
    form.hospeda<AbaHistoricoCheques>(form.tshChequeExterno, true);
});

} // namespace
