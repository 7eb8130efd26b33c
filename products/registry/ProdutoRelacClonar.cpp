/*
 * Copies the related-product rows of one product onto the product in nIDProdutoPrinc. The lookup
 * click loads the source's rows into cdsRelProdRelacionados and enables the clone button only when
 * that load reports success; the clone click then walks the same dataset and inserts one
 * PRODUTO_RELACIONADO row per entry. That dataset is what links the two clicks, so its rows have
 * to stay loaded between them. The opener must set nIDProdutoPrinc beforehand, because zero is
 * refused.
 */
#include "products/registry/ProductsData.h"
#include "products/registry/ProdutoRelacClonar.h"

#include "core/Mensagem.h"
#include "data/ClientSession.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "products/registry/ProductsReportsData.h"
#include "screens/ConsultaProduto.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Cloning adds related products: it opens with its opener's right to insert.
static const bool direitosTfrmProdutoRelacClonar =
    ScreenRights::declarar("TfrmProdutoRelacClonar", {QString(), ScreenRights::Operacao::Incluir});

TfrmProdutoRelacClonar::TfrmProdutoRelacClonar(QWidget *owner) : TfFormBaseDialogo(owner)
{
    setObjectName(QStringLiteral("frmProdutoRelacClonar"));
    setWindowTitle(QStringLiteral("Clonar Produto Relacionado"));
    resize(560, 170);
    bbLocalizaProduto = new QPushButton(QStringLiteral("Produto a ser clonado..."), this);
    bbLocalizaProduto->setObjectName(QStringLiteral("bbLocalizaProduto"));
    bbLocalizaProduto->setAutoDefault(false);
    pMensagemEmpresaCorrente = new QLabel(this);
    pMensagemEmpresaCorrente->setObjectName(QStringLiteral("pMensagemEmpresaCorrente"));
    pMensagemEmpresaCorrente->setAlignment(Qt::AlignCenter);
    pMensagemEmpresaCorrente->setFrameShape(QFrame::StyledPanel);
    pMensagemEmpresaCorrente->setMinimumHeight(36);
    bbClonar = new QPushButton(QStringLiteral("&Clonar"), this);
    bbClonar->setObjectName(QStringLiteral("bbClonar"));
    // Stays disabled until a source with related products is found, because the insert loop
    // depends on rows loaded by the lookup click.
    bbClonar->setEnabled(false);
    bbClonar->setAutoDefault(false);
    bbCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    bbCancelar->setAutoDefault(false);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(bbClonar);
    botoes->addWidget(bbCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bbLocalizaProduto);
    layout->addWidget(pMensagemEmpresaCorrente);
    layout->addStretch(1);
    layout->addLayout(botoes);
    Handlers::connect(bbLocalizaProduto, &QPushButton::clicked, this,
                      [this] { bbLocalizaProdutoClick(); });
    Handlers::connect(bbClonar, &QPushButton::clicked, this, [this] { bbClonarClick(); });
    Handlers::connect(bbCancelar, &QPushButton::clicked, this, [this] { bbCancelarClick(); });
}

void TfrmProdutoRelacClonar::bbLocalizaProdutoClick()
{
    TfConsultaProduto consulta(this);
    // Blocks until the lookup closes. The result is then read from Confirmou and from the current
    // row of the products dataset, not from a return value.
    ModalRunner::exec(&consulta);
    ClientDataSet *escolhido = productsData().cdsConsProduto;
    if (consulta.Confirmou) {
        if (escolhido->active() && !escolhido->isEmpty()) {
            // The ID is read as an integer and placed in the filter text: choosing product 42
            // gives " And PR.ID_PRODUTO = 42".
            const int origem = escolhido->fieldByName(QStringLiteral("ID"))->asInteger();
            if (!productsReportsData().SelecionaRelProdRelacionados(
                    QStringLiteral(" And PR.ID_PRODUTO = %1").arg(origem))) {
                pMensagemEmpresaCorrente->setText(
                    QStringLiteral("Produto não possui Produtos Relaciondo para clonar."));
                pMensagemEmpresaCorrente->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
                // An earlier lookup may have enabled the button, so it has to be switched off
                // again when the new source has nothing to copy.
                bbClonar->setEnabled(false);
            } else {
                pMensagemEmpresaCorrente->setText(QStringLiteral("Produto Relacionado OK para Clonagem."));
                pMensagemEmpresaCorrente->setStyleSheet(QStringLiteral("QLabel { color: blue; }"));
                bbClonar->setEnabled(true);
            }
        } else {
            Messages::information(QStringLiteral("Nenhum registro encontrado."));
        }
    }
    // Closed whether or not a choice was confirmed, and only after the ID has been read from it.
    // The rows to be cloned are in another dataset.
    escolhido->close();
}

void TfrmProdutoRelacClonar::bbClonarClick()
{
    // Zero is the member's initial value, so it means that the opener gave no target product. The
    // test comes before any insert.
    if (nIDProdutoPrinc == 0) {
        Messages::warning(QStringLiteral("Por favor informe o produto novo!"));
        return;
    }
    ClientDataSet *resultado = productsData().cdsProdutoConsResumo;
    if (!resultado->active() || resultado->isEmpty()) {
        Messages::warning(QStringLiteral("Por favor selecione o produto a ser clonado!"));
        return;
    }
    // Last stop before writing. Answering no leaves the dialog open, so the user can still pick
    // another source.
    if (!Messages::confirm(QStringLiteral("Deseja realmente Clonar Produtos Relaciondos?")))
        return;
    ClientDataSet *lista = productsReportsData().cdsRelProdRelacionados;
    {
        // The inner braces destroy this progress window before the final message is built, so the
        // two are not on screen together.
        TfrmMensagem janela(this);
        janela.lblMensagem->setText(QStringLiteral("Iniciando processo de clonar produtos relacionados."));
        janela.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
        janela.sLabel009Mens->setText(QStringLiteral("Modulo - Produtos"));
        janela.show();
        // The window is shown without its own event loop, so pending events are handled here to
        // get it painted before the inserts start.
        QApplication::processEvents();
        // The registry's grid shows this dataset too, so its cursor may be on any row. Without
        // first(), the rows above the cursor would not be copied.
        for (lista->first(); !lista->eof(); lista->next()) {
            janela.lblMensagem->setText(
                QStringLiteral("Inserir Item :")
                + lista->fieldByName(QStringLiteral("DESCRICAOLONGA"))->asString());
            // The inserts run on the interface thread; without this call the item name would not
            // be repainted between them.
            QApplication::processEvents();
            // Every copy is a standard item, whatever the source's mark.
            clientSession().ExecutaSQL_Exception(
                QStringLiteral(" INSERT INTO PRODUTO_RELACIONADO (ID_PRODUTO,ID_PRODUTO_RELACIONADO,"
                               "DATA_ALT, ITEM_VIAGEM,QUANTIDADE)  Values(:pa0,:pa1,current_timestamp,"
                               " 'P',:pa2)"),
                {nIDProdutoPrinc,
                 lista->fieldByName(QStringLiteral("ID_PRODUTO_RELACIONADO"))->asInteger(),
                 lista->fieldByName(QStringLiteral("QUANTIDADE"))->asFloat()});
        }
    }
    TfrmMensagem fim(this);
    fim.lblMensagem->setText(QStringLiteral("PROCESSO FINALIZADO COM SUCESSO !!!"));
    fim.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
    fim.sLabel009Mens->setText(QStringLiteral("Modulo - Produtos"));
    fim.BBOK->show();
    ModalRunner::exec(&fim);
    // Reached only after the user dismisses the success message. The accepted result distinguishes
    // a finished clone from a cancelled one.
    accept();
}

void TfrmProdutoRelacClonar::bbCancelarClick()
{
    reject();
}
