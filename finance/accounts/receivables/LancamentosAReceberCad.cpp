/*
 * Edits one receivable directly in the shared cdsLancamento_A_Receber dataset. The constructor
 * binds each input to a column, so typed values travel through the bindings and the save code
 * copies none of them. FormShow opens the lookup lists, lets the base form prepare the record,
 * then writes defaults when bInserir is set and the user and change stamps in both modes.
 * bbGravarClick checks the required fields before it lets the base form save, and then publishes
 * the key in iID.
 */
#include "finance/accounts/receivables/LancamentosAReceberCad.h"

#include "core/FormSupport.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/RadioGroup.h"
#include "finance/CounterSales.h"
#include "data/ClientSession.h"
#include "data/BusinessClock.h"
#include "data/FinanceLookups.h"
#include "core/PartyLookups.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cmath>

TfLancamentosAReceberCad::TfLancamentosAReceberCad(QWidget *owner) : TfFormBaseLancamentos(owner)
{
    setObjectName(QStringLiteral("fLancamentosAReceberCad"));
    setWindowTitle(QStringLiteral("Contas à Receber"));
    ClientDataSet *ds = receivablesData().cdsLancamento_A_Receber;
    // The base form must know the dataset before FormShow runs, since dsPrinc() is what the later
    // methods write through.
    setDataSet(ds);

    auto *corpo = new QWidget(this);
    auto *form = new QFormLayout(corpo);
    // Creates a line edit, binds it to a column and adds its row, so the order of the calls is the
    // order on screen. A width of 0 or less leaves the field unlimited.
    auto edit = [&](const char *nome, const char *campo, const QString &rotulo, int largura) {
        auto *e = new QLineEdit(corpo);
        e->setObjectName(QString::fromLatin1(nome));
        if (largura > 0)
            e->setMaximumWidth(largura);
        FieldBinding::bind(e, ds, QString::fromLatin1(campo));
        form->addRow(rotulo, e);
        return e;
    };
    DBEditNumNota = edit("DBEditNumNota", "NUM_NOTA", QStringLiteral("Nº Cupom / Nota "), 120);
    DBEditParcela = edit("DBEditParcela", "PARCELA", QStringLiteral("Parcela"), 70);
    DBEditParcelaDe =
        edit("DBEditParcelaDe", "PARCELA_DE", QStringLiteral("Quantidade de Parcelas"), 70);
    JvDBDateEditVencimento = new QDateEdit(corpo);
    JvDBDateEditVencimento->setObjectName(QStringLiteral("JvDBDateEditVencimento"));
    FieldBinding::bind(JvDBDateEditVencimento, ds, QStringLiteral("DT_VENCIMENTO"));
    form->addRow(QStringLiteral("Vencimento"), JvDBDateEditVencimento);
    DBEditValor = edit("DBEditValor", "VALOR", QStringLiteral("Valor"), 120);
    DBEditValor->setAlignment(Qt::AlignRight);
    DBEditNumDocumento =
        edit("DBEditNumDocumento", "NUM_DOCUMENTO", QStringLiteral("Nº Documento"), 220);
    DBLookupTipoDocumento = new QComboBox(corpo);
    DBLookupTipoDocumento->setObjectName(QStringLiteral("DBLookupTipoDocumento"));
    DBLookupTipoDocumento->setMinimumWidth(220);
    // The combo shows DESCRICAO but stores ID in the receivable; the seller combo below does the
    // same with NOME.
    FieldBinding::bindLookup(DBLookupTipoDocumento, ds, QStringLiteral("ID_TIPO_DOCUMENTO"),
                             financeLookups().cdsTipoDocumento, QStringLiteral("ID"),
                             QStringLiteral("DESCRICAO"));
    form->addRow(QStringLiteral("Tipo do Documento"), DBLookupTipoDocumento);
    DBLookupVendedor = new QComboBox(corpo);
    DBLookupVendedor->setObjectName(QStringLiteral("DBLookupVendedor"));
    DBLookupVendedor->setMinimumWidth(280);
    FieldBinding::bindLookup(DBLookupVendedor, ds, QStringLiteral("ID_VENDEDOR"),
                             partyLookups().cdsVendedor, QStringLiteral("ID"), QStringLiteral("NOME"));
    form->addRow(QStringLiteral("Nome Vendedor(a)"), DBLookupVendedor);
    DBEditDesconto = edit("DBEditDesconto", "TOTAL_DESCONTO", QStringLiteral("Desconto"), 120);
    DBEditDesconto->setAlignment(Qt::AlignRight);
    DBRadioGroupIGPM = new RadioGroup(QStringLiteral("  Reajustar IGPM nessa parcela  "), corpo);
    DBRadioGroupIGPM->setObjectName(QStringLiteral("DBRadioGroupIGPM"));
    DBRadioGroupIGPM->setItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    // The stored values pair with the items by position: "Sim" writes S and "Não" writes N. Both
    // lists must keep the same order.
    FieldBinding::bind(DBRadioGroupIGPM, ds, QStringLiteral("LT_REAJUSTE_IGPM"),
                       {QStringLiteral("S"), QStringLiteral("N")});
    form->addRow(DBRadioGroupIGPM);
    DBMemoObs = new QPlainTextEdit(corpo);
    DBMemoObs->setObjectName(QStringLiteral("DBMemoObs"));
    DBMemoObs->setMaximumHeight(70);
    FieldBinding::bind(DBMemoObs, ds, QStringLiteral("OBS"));
    form->addRow(QStringLiteral("Observações :"), DBMemoObs);
    if (auto *principal = qobject_cast<QVBoxLayout *>(layout()))
        principal->insertWidget(1, corpo);
}

void TfLancamentosAReceberCad::FormShow()
{
    // Document types are closed and reopened at each show, so types added meanwhile appear. The
    // seller list is opened only when it is not active yet, so an open one is kept as it was
    // loaded.
    ClientDataSet *tipos = financeLookups().cdsTipoDocumento;
    if (tipos->active())
        tipos->close();
    tipos->open();
    if (!partyLookups().cdsVendedor->active())
        partyLookups().cdsVendedor->open();
    // The base runs first, because the assignments below need the record it leaves in the dataset.
    TfFormBaseLancamentos::FormShow();
    ClientDataSet *ds = dsPrinc();
    auto campo = [ds](const char *nome) { return ds->fieldByName(QString::fromLatin1(nome)); };
    campo("ID_USUARIO")->setAsInteger(IDUsuario);
    if (bInserir) {
        // The default point of sale must be selected before cdsPDV is read.
        counterSales().SelecinaPDVPadrao();
        ClientDataSet *pdv = counterSales().cdsPDV;
        // When that point of sale has a TIPO_CONEXAO above 0, the new receivable gets a negative
        // key: 57 becomes -57. Taking the absolute value first keeps an already negative key
        // negative instead of flipping it back. With no point of sale found, the key stays as it
        // is.
        if (pdv->active() && !pdv->isEmpty()
            && pdv->fieldByName(QStringLiteral("TIPO_CONEXAO"))->asInteger() > 0)
            campo("ID")->setAsInteger(-std::abs(campo("ID")->asInteger()));
        const QDate hoje = businessClock().agora().date();
        campo("TIPO_LANCAMENTO")->setAsString(QStringLiteral("M"));
        campo("ID_CLIENTE")->setAsInteger(id_cliente);
        campo("PARCELA")->setAsInteger(1);
        campo("PARCELA_DE")->setAsInteger(1);
        campo("ID_CHEQUE_EXT")->setAsInteger(0);
        campo("ID_EMPRESA")->setAsInteger(clientSession().idEmpresa_DM);
        // The note number starts empty rather than 0, so the user has to type one; bbGravarClick
        // refuses a blank but accepts 0.
        campo("NUM_NOTA")->clear();
        campo("DT_EMISSAO")->setAsDate(hoje);
        campo("DT_VENCIMENTO")->setAsDate(hoje);
        // The totals start at zero instead of null. VALOR does too, and as the save demands more
        // than zero, an untouched amount cannot be saved.
        for (const char *zero : {"TOTAL_PAGO", "TOTAL_MULTA", "TOTAL_JUROS", "TOTAL_OUTROS",
                                 "TOTAL_DESCONTO", "QTD_PAGTOS", "VALOR"})
            campo(zero)->setAsFloat(0);
        campo("ANTECIPADO")->setAsString(QStringLiteral("N"));
        campo("LT_REAJUSTE_IGPM")->setAsString(QStringLiteral("N"));
    }
    campo("DATA_ALT")->setAsDateTime(businessClock().agora());
    campo("TOTAL_HONORARIOS")->setAsFloat(0);
    DBEditNumNota->setFocus();
}

// Checks run in screen order for the first fields and stop at the first failure, with recusarCampo
// given the widget to correct. No return follows those calls, so the method relies on recusarCampo
// not coming back.
void TfLancamentosAReceberCad::bbGravarClick()
{
    ClientDataSet *ds = dsPrinc();
    auto campo = [ds](const char *nome) { return ds->fieldByName(QString::fromLatin1(nome)); };
    if (DBEditNumNota->text().trimmed().isEmpty())
        recusarCampo(QStringLiteral("Atenção... \nO campo \"Nº Cupom / Nota\" deve "
                                    "conter no minimo zero ( 0 )."),
                     DBEditNumNota);
    if (DBEditParcela->text().trimmed().isEmpty())
        recusarCampo(QStringLiteral("Atenção... \nO campo \"Parcela\" deve conter no "
                                    "minimo um ( 1 )."),
                     DBEditParcela);
    if (DBEditParcelaDe->text().trimmed().isEmpty())
        recusarCampo(QStringLiteral("Atenção... \nO campo \"Parcela de\" deve conter "
                                    "no minimo um ( 1 )."),
                     DBEditParcelaDe);
    // Written as a negated comparison, so zero, negative amounts and NaN are all refused: 0.01
    // passes, 0 does not.
    if (!(campo("VALOR")->asFloat() > 0))
        recusarCampo(QStringLiteral("Atenção... \nO campo \"Valor\" deve ser maior que "
                                    "zero ( 0 )."),
                     DBEditValor);
    // Only a missing choice is refused here; the value of the chosen key is not examined.
    if (campo("ID_TIPO_DOCUMENTO")->isNull())
        recusarCampo(QStringLiteral("Atenção... \nO campo \"Tipo de Documento\" "
                                    "deve ser preenchido."),
                     DBLookupTipoDocumento);
    if (campo("ID_VENDEDOR")->isNull())
        recusarCampo(QStringLiteral("Atenção... \nO campo \"Nome Vendedor\" deve ser "
                                    "preenchido."),
                     DBLookupVendedor);
    // The key is read before the base save, so iID does not depend on where the dataset stands
    // afterwards. It is assigned only if the save returns normally.
    const int id = campo("ID")->asInteger();
    TfFormBaseLancamentos::bbGravarClick();
    iID = id;
}
