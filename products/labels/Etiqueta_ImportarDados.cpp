/*
 * Runs the modal dialog that picks a document and has its items selected for the label list. The
 * radio index and the ID text are the state its handlers read. Validating fetches the totals and
 * shows a verdict; importing requests the item selection, sets bConfirmar and closes. The items do
 * not pass through the dialog: the label screen reads them afterwards from DMServer's
 * sdsNotaFiscalItem.
 */
#include "products/labels/Etiqueta_ImportarDados.h"

#include "core/InvoiceLookups.h"
#include "platform/Format.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/EntryBehaviour.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString kEmDesenvolvimento = QStringLiteral("--- Importação em Desenvolvimento.");

} // namespace

TfEtiqueta_ImportarDados::TfEtiqueta_ImportarDados(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fEtiqueta_ImportarDados"));
    setWindowTitle(QStringLiteral("Importar Dados"));
    rgTipoDocumento
        = new RadioGroup(QStringLiteral("  Tipo de Documentos para ser Importado :  "), this);
    rgTipoDocumento->setObjectName(QStringLiteral("rgTipoDocumento"));
    // The order must follow the Tipo enum, because tipoDocumento() returns the bare position: 0 is
    // NotaFiscalEntrada, 1 is PedidoCompra.
    rgTipoDocumento->setItems(
        {QStringLiteral("Nota Fiscal - Entrada"), QStringLiteral("Pedido de Compra")});
    rgTipoDocumento->setItemIndex(0);

    edtIDDocumento = new QLineEdit(this);
    edtIDDocumento->setObjectName(QStringLiteral("edtIDDocumento"));
    // The upper limit is the largest 32-bit int, so an accepted ID fits the toInt() in
    // idDocumento().
    EntryBehaviour::typedWholeNumber(edtIDDocumento, 0, 2147483647);
    btnValidarID = new QPushButton(QStringLiteral("Validar ID"), this);
    btnValidarID->setObjectName(QStringLiteral("btnValidarID"));
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    imgStatus = new QLabel(this);
    imgStatus->setObjectName(QStringLiteral("imgStatus"));
    imgStatus->setFixedSize(24, 24);
    lblTotalQtd = new QLabel(this);
    lblTotalQtd->setObjectName(QStringLiteral("lblTotalQtd"));
    lblTotalValor = new QLabel(this);
    lblTotalValor->setObjectName(QStringLiteral("lblTotalValor"));

    btnImportar = new QPushButton(QStringLiteral("Importa para Etiquetas"), this);
    btnImportar->setObjectName(QStringLiteral("btnImportar"));
    btnImportar->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));

    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("ID do Documento:"), this), 0, 0);
    g->addWidget(edtIDDocumento, 0, 1);
    g->addWidget(btnValidarID, 0, 2);
    auto *status = new QHBoxLayout;
    status->addWidget(imgStatus);
    status->addWidget(lblStatus, 1);
    g->addLayout(status, 1, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Qtde. Itens:"), this), 2, 0);
    g->addWidget(lblTotalQtd, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Valor Produtos:"), this), 3, 0);
    g->addWidget(lblTotalValor, 3, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnImportar);
    botoes->addWidget(btnCancelar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(rgTipoDocumento);
    v->addLayout(g);
    v->addStretch();
    v->addLayout(botoes);
    resize(460, 280);

    Handlers::connect(btnValidarID, &QPushButton::clicked, this, [this] { btnValidarIDClick(); });
    Handlers::connect(btnImportar, &QPushButton::clicked, this, [this] { btnImportarClick(); });
    // Cancelling leaves bConfirmar at false, which is how the caller tells it from an import.
    Handlers::connect(btnCancelar, &QPushButton::clicked, this, [this] { reject(); });
}

int TfEtiqueta_ImportarDados::tipoDocumento() const
{
    return rgTipoDocumento->itemIndex();
}

// An empty box gives 0, as toInt() does for text it cannot convert.
int TfEtiqueta_ImportarDados::idDocumento() const
{
    return edtIDDocumento->text().trimmed().toInt();
}

void TfEtiqueta_ImportarDados::mostrarValidacao(bool valido)
{
    lblStatus->setText(valido ? QStringLiteral("ID do Documento OK - Validado!!!")
                              : QStringLiteral("Não foi possível validar o documento."));
    const auto icone = valido ? QStyle::SP_DialogApplyButton : QStyle::SP_MessageBoxCritical;
    imgStatus->setPixmap(style()->standardIcon(icone).pixmap(24, 24));
}

void TfEtiqueta_ImportarDados::btnValidarIDClick()
{
    // A purchase order has no lookup here, so it is shown as not validated and leaves before the
    // invoice query.
    if (tipoDocumento() == PedidoCompra) {
        Messages::information(kEmDesenvolvimento);
        mostrarValidacao(false);
        return;
    }
    // Both start at zero so that the labels below have a defined value to show even if the lookup
    // sets neither.
    double qtd = 0, valor = 0;
    const bool achou = invoiceLookups().TotalItensNotaFiscal_Qtd_ValorProdutos(idDocumento(), qtd, valor);
    // Being found is not enough: a nota whose quantities add up to 0 is also shown as not
    // validated.
    mostrarValidacao(achou && qtd > 0);
    lblTotalQtd->setText(Format::formatFloat(QStringLiteral("#,##0.0"), qtd));
    lblTotalValor->setText(Format::formatFloat(QStringLiteral("#,##0.00"), valor));
}

void TfEtiqueta_ImportarDados::btnImportarClick()
{
    // The selection runs before the dialog closes. If it throws, the two lines after it are
    // skipped and bConfirmar stays false.
    if (tipoDocumento() == NotaFiscalEntrada)
        invoiceLookups().SelecionaNotaFiscalItemID_Nota_SDS(idDocumento());
    else
        Messages::information(kEmDesenvolvimento);
    // Set for a purchase order too, so bConfirmar alone does not mean that items were selected;
    // the caller must also look at tipoDocumento().
    bConfirmar = true;
    accept();
}
