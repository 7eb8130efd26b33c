/*
 * Searches for products that already have a manufacturer reference and lists them in a read-only
 * window. The static consultar drives it all: it shows a notice, runs the search for the given
 * brand, and builds the window only if something is found. The matches arrive in the shared
 * dataset sds_Con_2Camadas, so they are copied into text before it is closed.
 */
#include "products/registry/Produto_ReferenciaRelacionadas.h"

#include "core/ScreenProgress_Informar.h"
#include "data/DMClient.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Messages.h"
#include "products/registry/ProductsData.h"

#include <QApplication>
#include <QLabel>

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfProduto_ReferenciaRelacionadas::TfProduto_ReferenciaRelacionadas(QWidget *owner)
    : TfFormBaseDialogo(owner)
{
    setObjectName(QStringLiteral("fProduto_ReferenciaRelacionadas"));
    setWindowTitle(QStringLiteral("Referências relacionadas :"));
    resize(640, 380);
    MemoReferencias = new QPlainTextEdit(this);
    MemoReferencias->setObjectName(QStringLiteral("MemoReferencias"));
    MemoReferencias->setReadOnly(true);
    MemoReferencias->setFont(QFont(QStringLiteral("Liberation Mono"), 10));
    bbFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    bbFechar->setObjectName(QStringLiteral("bbFechar"));
    connect(bbFechar, &QPushButton::clicked, this, &QDialog::accept);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(bbFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MemoReferencias, 1);
    layout->addLayout(botoes);
}

void TfProduto_ReferenciaRelacionadas::consultar(QWidget *owner, const QString &referencia, int marca)
{
    // Held by pointer so that it can be destroyed as soon as the search ends, before a message or
    // the result window opens.
    auto aviso = std::make_unique<TfScreenProgress_Informar>(owner);
    aviso->lblInformacao->setText(QStringLiteral("Pesqisando referências relacionadas..."));
    fScreenProgress_Informar = aviso.get();
    aviso->show();
    // Paints the notice now, because the search that follows blocks the interface thread.
    QApplication::processEvents();
    ClientDataSet *achados = DMClient->sds_Con_2Camadas;
    // The percent signs on both sides make LIKE match the reference anywhere in the text: "AB1"
    // also finds "XAB12".
    const bool encontrou = productsData().LocalizaRefFabricante_Produto(
        QLatin1Char('%') + referencia + QLatin1Char('%'), marca, QStringLiteral("LIKE"));
    aviso.reset();
    if (!encontrou) {
        Messages::information(QStringLiteral("Essa refência é unica para a Marca / Fabricante."));
        return;
    }
    TfProduto_ReferenciaRelacionadas janela(owner);
    QStringList linhas{QStringLiteral("    Produtos já cadastrado com a referência: ") + referencia,
                       QStringLiteral("*** Referências encontradas para a Marca / Fornecedor ***"),
                       QStringLiteral("    ")};
    for (achados->first(); !achados->eof(); achados->next())
        linhas << QStringLiteral("Barra: ") + achados->fieldByName(QStringLiteral("CODBAR"))->asString()
                      + QStringLiteral("  Decrição Cupom:")
                      + achados->fieldByName(QStringLiteral("DESCRICAOECF"))->asString();
    // Closed before the modal window opens, which needs only the text lines, so the shared dataset
    // is not held while the user reads.
    achados->close();
    janela.MemoReferencias->setPlainText(linhas.join(QLatin1Char('\n')));
    ModalRunner::exec(&janela);
}
