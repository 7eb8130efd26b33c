#include "products/registry/ImportarProdutos.h"

#include "data/DMClient.h"
#include "data/DMServer.h"
#include "platform/Format.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/Cp1252.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PathEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/WaitCursor.h"
#include "products/registry/NewProducts.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

TfImportarProdutos::TfImportarProdutos(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fImportarProdutos"));
    setWindowTitle(QStringLiteral("Importar Produtos"));
    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Importação de Produtos"), this);
    QFont fonte = titulo->font();
    fonte.setPointSize(fonte.pointSize() + 4);
    fonte.setBold(true);
    titulo->setFont(fonte);
    layout->addWidget(titulo);
    layout->addWidget(new QLabel(QStringLiteral("Localize o arquivo"), this));
    EdtDiretorio = new PathEdit(PathEdit::Mode::File, this,
                                QStringLiteral("Arquivo TXT (*.txt);;Todos os arquivos (*)"));
    EdtDiretorio->setObjectName(QStringLiteral("EdtDiretorio"));
    layout->addWidget(EdtDiretorio);
    rbOpcoes = new RadioGroup(QStringLiteral("  Selecione o tipo de importação  "), this);
    rbOpcoes->setObjectName(QStringLiteral("rbOpcoes"));
    rbOpcoes->setItems({QStringLiteral("Arquivo TXT do Emissor NF-e")});
    rbOpcoes->setItemIndex(0);
    layout->addWidget(rbOpcoes);
    layout->addStretch(1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    bbImportar = new QPushButton(QStringLiteral("Importar"), this);
    bbImportar->setObjectName(QStringLiteral("bbImportar"));
    bbCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    botoes->addWidget(bbImportar);
    botoes->addWidget(bbCancelar);
    layout->addLayout(botoes);
    connect(bbImportar, &QPushButton::clicked, this, &TfImportarProdutos::bbImportarClick);
    connect(bbCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 280);
}

QString TfImportarProdutos::formataNcm(const QString &ncm)
{
    return ncm.left(4) + QLatin1Char('.') + ncm.mid(4, 2) + QLatin1Char('.') + ncm.mid(6, 2);
}

void TfImportarProdutos::bbImportarClick()
{
    const QString arquivo = EdtDiretorio->text().trimmed();
    if (arquivo.isEmpty()) {
        Messages::warning(QStringLiteral("Por Favor informe o caminho do arquivo!"));
        return;
    }
    if (rbOpcoes->itemIndex() != 0)
        return;
    if (ImportarArquivoEmissor(arquivo))
        Messages::information(QStringLiteral("Importação concluída com sucesso!"));
    else
        Messages::warning(QStringLiteral("Ocorreu um erro durante a importação!"));
}

bool TfImportarProdutos::ImportarArquivoEmissor(const QString &arquivo)
{
    QFile file(arquivo);
    if (!file.open(QIODevice::ReadOnly)) {
        Messages::error(QStringLiteral("Não foi possível abrir o arquivo %1:\n%2")
                            .arg(arquivo, file.errorString()));
        return false;
    }
    QStringList linhas = Cp1252::decode(file.readAll()).split(QLatin1Char('\n'));
    for (QString &l : linhas)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    if (linhas.isEmpty() || linhas.first().trimmed().left(8) != QLatin1String("PRODUTO|")) {
        Messages::warning(QStringLiteral("Arquivo inválido!"));
        return false;
    }

    SqlConnection &conexao = *DMServer->Conexao;
    WaitCursor espera(Qt::BusyCursor);
    int gravados = 0;
    try {
        conexao.beginTransaction();
        for (int i = 1; i < linhas.size(); ++i) {
            const QString &linha = linhas[i];
            if (!linha.startsWith(QLatin1String("I|")))
                continue;
            const QStringList campos = linha.split(QLatin1Char('|'));
            auto campo = [&](int n) { return n <= campos.size() ? campos[n - 1] : QString(); };
            NovoProduto p;
            p.descricaoEcf = campo(2);
            p.descricaoLonga = campo(2);
            p.codbar = campo(3);
            p.ncmSh = formataNcm(campo(4).trimmed());
            // The price goes to the decimal(15,2) price columns: a text that is no plain
            // number ("NaN", "1e308") or has more whole digits stops the import, naming it.
            bool ok = false;
            const double preco = Format::parseDecimal(campo(8).trimmed(), &ok);
            if (!ok || !Format::fitsDecimal(preco, 15, 2))
                throw Error(QStringLiteral("linha %1: ").arg(i + 1)
                            + Format::decimalRefusal(QStringLiteral("Preço"), campo(8), 15, 2));
            p.prCompra = p.prCusto = p.prVenda = preco;
            QSqlQuery ncm = conexao.query(
                QStringLiteral("select ID from PRODUTO_NCM_SH where NCM_SH = :pa0"), {p.ncmSh});
            p.idNcmSh = ncm.next() ? ncm.value(0).toInt() : 0;
            gravaNovoProduto(conexao, p, {DMClient->idEmpresa_DM});
            ++gravados;
        }
        conexao.commit();
    } catch (const Error &e) {
        conexao.rollback();
        Messages::error(QStringLiteral("Ocorreu um erro ao importar o produto! Erro: ") +
                        e.message());
        return false;
    }
    return gravados > 0;
}
