// The quote's receipt for the workstation's receipt printer.
#include "sales/quotes/Orcamento.h"

#include "core/Mensagem.h"
#include "core/Utilities.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/Cp1252.h"
#include "platform/os/IniFile.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Messages.h"
#include "sales/SalesData.h"
#include "core/ImpTermica.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include <memory>

namespace {

// Printed twice on the receipt, under the title and again near the foot.
const QString kNaoFiscal = QStringLiteral("          NAO E UM DOCUMENTO FISCAL           ");
const QString kNoveBrancos(9, QLatin1Char(' '));

} // namespace

// Mixes two sources: the header fields, lines and payments come from the datasets, while the
// sub-total, discount, change and total are copied from the screen's labels. The labels must
// therefore be up to date, which is the work of SubTotalizaCupomAtual, before this is called.
QStringList TfOrcamento::LinhasReciboOrcamento() const
{
    const IniFile ini(PastaExecutavel() + QStringLiteral("ConfigCaminhos.ini"));
    ClientDataSet *cab = salesData().cdsOrcamento;
    QStringList l;
    // A missing key gives an empty line, so the heading takes five lines either way.
    for (int i = 1; i <= 5; ++i)
        l << ini.readString(QStringLiteral("CabecalhoCupom"), QStringLiteral("Cabecalho%1").arg(i), QString());
    l << QStringLiteral("Numero Orçamento :") + cab->fieldByName(QStringLiteral("ID"))->asString();
    l << QStringLiteral("Data :") + cab->fieldByName(QStringLiteral("DATA"))->asDate().toString(QStringLiteral("dd/MM/yyyy"))
             + QStringLiteral("  Hora: ") + cab->fieldByName(QStringLiteral("HORA"))->asTime().toString(QStringLiteral("hh:mm:ss"));
    l << QStringLiteral("Forma Pagto. :") + dblID_FormaPagamento->currentText();
    l << QStringLiteral("          ORÇAMENTO DE VENDA                  ");
    l << kNaoFiscal;
    l << QStringLiteral("CÓDIGO    DESCRICAO      QTD  PRECO  SUB-TOTAL");
    ClientDataSet *itens = salesData().cdsOrcamentoItemRel;
    double pecas = 0;
    int linhas = 0;
    // With the dataset closed the receipt still comes out, with no lines and both counts at zero.
    if (itens->active()) {
        for (int r = 0; r < itens->recordCount(); ++r) {
            auto v = [&](const char *nome) { return itens->valueAt(r, itens->fieldByName(QString::fromLatin1(nome))); };
            const double q = v("QUANTIDADE").toDouble();
            pecas += q;
            ++linhas;
            // Fixed columns: product 42 prints as 000042 and a quantity of 3 as 003. The
            // description is cut to 17 characters before it is padded, since a longer one would
            // push the amounts out of their columns.
            l << Format::formatFloat(QStringLiteral("000000"), v("ID_PRODUTO").toDouble()) + QLatin1Char(' ')
                     + CompletaComEspacos(v("DESCRICAOECF").toString().left(17), 17) + QLatin1Char(' ')
                     + Format::formatFloat(QStringLiteral("000"), q) + QStringLiteral("  ")
                     + CompletaComEspacos(Format::formatFloat(QStringLiteral("0.00"), v("PRECO").toDouble()), 8)
                     + QLatin1Char(' ')
                     + CompletaComEspacos(Format::formatFloat(QStringLiteral("0.00"), v("xSubTotal").toDouble()), 8);
        }
    }
    l << QString(46, QLatin1Char('-'));
    // Pieces add up the quantities and items count the rows: lines of 3 and 2 units print 5.0
    // pieces and 2.0 items.
    l << QStringLiteral("Total Quantidade de pecas :") + Format::formatFloat(QStringLiteral("0.0"), pecas);
    l << QStringLiteral("Total Quantidade de Itens :") + Format::formatFloat(QStringLiteral("0.0"), linhas);
    l << CompletaComEspacos(QStringLiteral("SUB-TOTAL.........."), 24) + lblSubTotal->text();
    // The caption is read from the screen along with its amount, so the two agree on what is being
    // shown.
    l << CompletaComEspacos(lblDescrDesc->text(), 24) + lblDesconto->text();
    l << QStringLiteral("Tipos de Pagamentos :");
    ClientDataSet *pag = salesData().cdsOrcamento_Pagamento;
    if (pag->active()) {
        for (int r = 0; r < pag->recordCount(); ++r)
            l << CompletaComEspacos(pag->valueAt(r, pag->fieldByName(QStringLiteral("lookupDescricao"))).toString(), 22)
                     + QStringLiteral("  ")
                     + Format::formatFloat(QStringLiteral("R$ #,##0.00"),
                                           pag->valueAt(r, pag->fieldByName(QStringLiteral("VALOR"))).toDouble());
    }
    l << CompletaComEspacos(QStringLiteral("TROCO          "), 24) + lblTroco->text();
    l << QString(36, QLatin1Char('-'));
    l << CompletaComEspacos(QStringLiteral("TOTAL DA VENDA........: "), 24) + lblValorTotal->text();
    l << kNoveBrancos << kNaoFiscal << kNoveBrancos;
    l << QStringLiteral("---------------DADOS DO CLIENTE---------------");
    l << QStringLiteral("Assinatura : _________________________________");
    l << QStringLiteral("CNPJ/CPF Consumidor :") + editCpfCnpj->text();
    l << QStringLiteral("NOME :") + EditNomeCliente->text();
    l << QString(46, QLatin1Char('-'));
    l << ini.readString(QStringLiteral("RodapeCupom"), QStringLiteral("Rodape1"), QString());
    l << kNoveBrancos << kNoveBrancos << kNoveBrancos;
    l << QString(53, QLatin1Char('-'));
    // One entry holding four line breaks; the writer adds its own after it, so the paper feeds
    // five lines past the last rule.
    l << QStringLiteral("\r\n\r\n\r\n\r\n");
    return l;
}

// Writes the receipt to a text file and then sends that file to the printer, once or twice
// according to bDuasVias.
void TfOrcamento::ImprimirOrcamentoTermica(int idOrcamento)
{
    // An empty model and "0" both count as no printer chosen.
    if (sModeloImpressora.isEmpty() || sModeloImpressora == QStringLiteral("0")) {
        Messages::information(QStringLiteral("Impressora Termica não selecionada para impressão."));
        return;
    }
    // The lines are built from the quote on the screen, so a request for another id ends here with
    // nothing printed.
    if (idAtual() != idOrcamento)
        return;
    // Owned by the pointer, so the waiting window also goes away when the file cannot be opened
    // and Error is thrown.
    std::unique_ptr<TfrmMensagem> espera(janelaEspera(QStringLiteral("Aguarde... iniciando processo de impressão do cupom.")));
    espera->sLabelVias->setText(QStringLiteral("Criando Arquivo texto..."));
    // The relative name is what the printer routine receives; the full path serves only to write
    // the file here.
    const QString arquivo = QStringLiteral("ImagemCupom/cupom_auxiliar.txt");
    const QString caminho = PastaExecutavel() + arquivo;
    // Opening a file for writing does not create its folder, so the folder has to be there first.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile::remove(caminho);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Não foi possível gravar %1: %2").arg(caminho, f.errorString()));
    // The text is written in the single-byte Windows-1252 code page, where an accented letter such
    // as Ç takes one byte and the columns keep their width.
    for (const QString &linha : LinhasReciboOrcamento())
        f.write(Cp1252::encode(linha) + "\r\n");
    // Must come before the sending: closing flushes what is still buffered, and the file is read
    // from disk by its name.
    f.close();
    espera->sLabelVias->setText(QStringLiteral("Enviando Arquivo para Impressora..."));
    TImpTermica::EnviarArquivoParaTermica(arquivo, 1, sModeloImpressora, sPortaImpressora);
    if (bDuasVias) {
        // Waits at most half a second between the copies, with events still being processed.
        EventWait::processEventsFor(qMin(EventWait::showPauseMs, 500));
        TImpTermica::EnviarArquivoParaTermica(arquivo, 2, sModeloImpressora, sPortaImpressora);
    }
    espera->sLabelVias->setText(QStringLiteral("Impressão OK..."));
    // Keeps the final message visible for two seconds at most.
    EventWait::processEventsFor(qMin(EventWait::showPauseMs, 2000));
}
