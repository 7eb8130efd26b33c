// The sale screen's prints: the text receipt to the receipt printer (at closing and on
// demand), the page receipt in its three layouts and the customer's shipping label.

#include "sales/NFCupom.h"

#include "core/ParamRelDinamico.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "sales/SalesReportsData.h"
#include "sales/closing/CupomTermica.h"
#include "screens/JanelasFechamento.h"
#include "sales/closing/RelCupom.h"
#include "sales/closing/RelEtiquetasNFCupom.h"
#include "core/ImpTermica.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "core/SaleRecords.h"

#include <QLineEdit>
#include <QTabWidget>

namespace {

// The writer and both sends in enviarCupomTermica share this one relative path, so a second copy
// is the same file sent again and not a receipt built anew.
const QString kArquivoCupom = QStringLiteral("ImagemCupom/cupom_auxiliar.txt");

// Only the progress text depends on this match. The code must be exactly "1", "2" or "3"; any
// other value gives a null string, while the send itself still receives the configured model
// unchanged.
QString linhaModelo(const QString &modelo)
{
    if (modelo == QLatin1String("1"))
        return QStringLiteral("Criando Arquivo... Impressora MP-20");
    if (modelo == QLatin1String("2"))
        return QStringLiteral("Criando Arquivo... Impressora MP-2500");
    if (modelo == QLatin1String("3"))
        return QStringLiteral("Criando Arquivo... Impressora DR-700");
    return QString();
}

} // namespace

// The receipt file written and sent to the printer, telling each step in the window given;
// false when the customer of the sale was not found (the user was told).
bool TfNFCupom::enviarCupomTermica(int idCupom, JanelasFechamento::Aguarde &espera,
                                   int pausaSegundaVia)
{
    // The wait window belongs to the caller, which decides how long the result stays on it and
    // when it closes. That lets closing and reprinting share these steps.
    espera.mensagem(QStringLiteral("Aguarde... iniciando processo de impressão do cupom."));
    espera.linha(QStringLiteral("Criando Arquivo texto..."));
    espera.linha(linhaModelo(sModeloImpressora));
    // The file has to be complete before the first send. On false nothing goes to the printer, and
    // the caller decides whether that is an error.
    if (!CupomTermica::ImprimirCupomTermica(kArquivoCupom, idCupom, vTipoCupomCouT))
        return false;
    espera.linha(QStringLiteral("Enviando Arquivo para Impressora..."));
    TImpTermica::EnviarArquivoParaTermica(kArquivoCupom, 1, sModeloImpressora, sPortaImpressora);
    // The second copy waits for the caller's pause, 1000 at closing and 500 on a reprint, and is
    // told from the first by the 2 in the send call.
    if (bDuasVias) {
        espera.pausa(pausaSegundaVia);
        Messages::bringApplicationToFront();
        TImpTermica::EnviarArquivoParaTermica(kArquivoCupom, 2, sModeloImpressora, sPortaImpressora);
    }
    espera.linha(QStringLiteral("Impressão OK..."));
    return true;
}

// At closing: a printing error never stops the closing.
void TfNFCupom::imprimirCupom(int idCupom)
{
    // The closing hands this method to the payment window as its AposFechar step, so a station
    // without a printer gets a message and returns normally instead of failing.
    if (!bImpressoraConfigurada) {
        Messages::information(QStringLiteral("Impressora Termica não selecionada para impressão."));
        return;
    }
    try {
        JanelasFechamento::Aguarde espera(QStringLiteral("Aguarde... iniciando processo de impressão do cupom."),
                                          QStringLiteral("Criando Arquivo texto..."), this);
        // A false result becomes an Error so that it ends in the same warning as a failed write or
        // send. The wait window is local to the try block and is therefore destroyed before that
        // warning opens.
        if (!enviarCupomTermica(idCupom, espera, 1000))
            throw Error(QStringLiteral("Cliente não localizado."));
        espera.pausaResultado(1000);
    } catch (const Error &e) {
        Messages::warning(QStringLiteral("Atenção...\rErro no processo de Impressão termica selecionada.\rErro :")
                          + e.message());
    }
}

void TfNFCupom::ac_reimpressaoExecute()
{
    ClientDataSet *lista = saleRecords().cdsCupomRel;
    if (!lista->active() || lista->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\rNenhum registro a ser alterado."));
        return;
    }
    ClientDataSet *cab = saleRecords().cdsCupomFiscal;
    // A sale loaded on the screen wins over the list's current row: with sale 120 loaded and the
    // list on 95, 120 is the one checked and reprinted. Both datasets are read through the same
    // field names.
    ClientDataSet *venda = cab->active() && !cab->isEmpty() ? cab : lista;
    // The value is trimmed before the comparison, so padding does not matter; a blank mark counts
    // as not closed and is refused.
    if (venda->fieldByName(QStringLiteral("VALIDADO"))->asString().trimmed() != QLatin1String("S")) {
        Messages::warning(QStringLiteral("Atenção...\rCupom não está válidado, não pode ser reimpresso."));
        return;
    }
    const int id = venda->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
    JanelasFechamento::Aguarde espera(QStringLiteral("Aguarde... iniciando processo de reimpressão."),
                                      QStringLiteral("executando..."), this);
    espera.pausa(1000);
    if (bImpressoraConfigurada) {
        // The result is held on screen only after a completed send; on false the window goes
        // straight to fecha.
        if (enviarCupomTermica(id, espera, 500))
            espera.pausaResultado(2000);
    } else {
        Messages::information(QStringLiteral("Impressora Termica não selecionada para impressão."));
    }
    espera.fecha();
    Messages::bringApplicationToFront();
}

void TfNFCupom::ac_imprimirExecute()
{
    // If neither page supplies a sale, the key stays -1 and goes into the filter below, so having
    // no sale ends in the same message as a sale without lines.
    int id = -1;
    QDate data;
    int cliente = 0;
    ClientDataSet *lista = saleRecords().cdsCupomRel;
    ClientDataSet *cab = saleRecords().cdsCupomFiscal;
    // The search page prints the list's current row; the other pages print the loaded sale, and
    // only when its key is also shown in the edit.
    if (Paginas->currentWidget() == pagConsulta) {
        if (lista->active() && !lista->isEmpty()) {
            id = lista->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
            data = lista->fieldByName(QStringLiteral("DATA"))->asDate();
            cliente = lista->fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger();
        }
    } else if (cab->active() && !cab->isEmpty() && !DBEditIDCupom->text().trimmed().isEmpty()) {
        id = cab->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
        data = cab->fieldByName(QStringLiteral("DATA"))->asDate();
        cliente = cab->fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger();
    }
    // The sale's lines with its header repeated; the key and the company name it.
    if (!salesReportsData().SelecionaRelCupomItem(data, data,
                                            QStringLiteral(" and C.IDCUPOM = %1 and C.ID_EMPRESA = %2")
                                                .arg(id)
                                                .arg(clientSession().idEmpresa_DM))) {
        // The lines are selected before the layout is asked for, so a user with nothing to print
        // is not asked to choose.
        Messages::information(QStringLiteral("Nenhum registro foi localizado para o relatório."));
        return;
    }
    int opcao = 1; // the commercial view prints the masked layout without asking
    if (!clientSession().bVisao_Comercial) {
        TfParamRelDinamico escolha(this);
        // The order of these items is the numbering of the switch below: 0 plain, 1 masked, 2
        // administrative, 3 label. Inserting or moving an item means renumbering the cases.
        escolha.rgTipoParam->setItems({QStringLiteral("Impressão Comercial OK"),
                                       QStringLiteral("Impressão Comercial ???"),
                                       QStringLiteral("Impressão Administrativa"),
                                       QStringLiteral("Etiqueta de remessa")});
        escolha.rgTipoParam->setItemIndex(0);
        ModalRunner::exec(&escolha);
        // A cancelled choice leaves before carregarCupomDaLista, so the sale loaded on the screen
        // is still the same one.
        if (!escolha.bConfirmado)
            return;
        opcao = escolha.rgTipoParam->itemIndex();
    }
    // The payments below come from the shared cdsCupomPagamento, so the chosen sale must be loaded
    // first; from the search page, another one may be on the screen.
    carregarCupomDaLista(id);

    QStringList pagamentos{QStringLiteral("Tipo de Pagamento :")};
    ClientDataSet *pag = saleRecords().cdsCupomPagamento;
    if (!referenceLookups().cdsTipoPagamento->active())
        referenceLookups().cdsTipoPagamento->open();
    for (pag->first(); !pag->eof(); pag->next())
        pagamentos << pag->fieldByName(QStringLiteral("lookupDescricao"))->asString().trimmed()
                          + QStringLiteral(" -- ")
                          + Format::formatFloat(QStringLiteral("#,##0.00"),
                                                pag->fieldByName(QStringLiteral("VALOR"))->asFloat());
    QStringList parcelas{QStringLiteral("Vencimento  Parcela   Valor  ")};
    // Each instalment adds one line under the heading, its numbers padded to two digits:
    // instalment 2 of 3 reads 02/03. A sale without instalments prints the heading alone.
    if (receivablesData().SelecionarLancamento_Receber_Cupom(id, cliente)) {
        ClientDataSet *rec = receivablesData().cdsLancamento_A_Receber;
        for (rec->first(); !rec->eof(); rec->next())
            parcelas << rec->fieldByName(QStringLiteral("DT_VENCIMENTO"))->asDate().toString(QStringLiteral("dd/MM/yyyy"))
                            + QStringLiteral(" | ")
                            + Format::formatFloat(QStringLiteral("00"), rec->fieldByName(QStringLiteral("PARCELA"))->asFloat())
                            + QLatin1Char('/')
                            + Format::formatFloat(QStringLiteral("00"), rec->fieldByName(QStringLiteral("PARCELA_DE"))->asFloat())
                            + QStringLiteral(" | ")
                            + Format::formatFloat(QStringLiteral("R$ #,##0.00"), rec->fieldByName(QStringLiteral("VALOR"))->asFloat());
    }

    const bool troca = vTipoCupomCouT == QLatin1String("T");
    TfRelCupom rel(this);
    switch (opcao) {
    // The plain and the masked layout live in the same report form, so both are filled alike and
    // only the last call picks which one is previewed.
    case 0:
    case 1: {
        rel.PreencherCabecalhoEmpresa();
        const QString titulo = troca ? QStringLiteral("Cupom de Troca -- ( Não é um Documento Fiscal )")
                                     : QStringLiteral("Cupom de Venda -- ( Não é um Documento Fiscal )");
        rel.RLTitulo->Caption = titulo;
        rel.RLTituloMascarado->Caption = titulo;
        rel.RLMemoPagamentos->Lines = pagamentos;
        rel.RLMemoParcelas->Lines = parcelas;
        rel.RLMemoPagamentosMascarado->Lines = pagamentos;
        rel.RLMemoParcelasMascarado->Lines = parcelas;
        TfRelCupom::Previsualizar(opcao == 0 ? rel.RLReport : rel.RLReportMascarado, this);
        break;
    }
    case 2:
        // Only an exchange replaces the administrative title; a sale keeps the caption the report
        // form already has.
        if (troca)
            rel.RLTituloAdmin->Caption =
                QStringLiteral("Análise Administrativa do Cupom de Troca -- ( Não é um Documento Fiscal )");
        rel.RLMemoPagamentosAdmin->Lines = pagamentos;
        rel.RLMemoParcelasAdmin->Lines = parcelas;
        TfRelCupom::Previsualizar(rel.RLReportAdmin, this);
        break;
    case 3:
        // The label needs only the customer key; the payment and instalment texts gathered above
        // play no part in it.
        TRelEtiquetasNFCupom::VisualizarQuandoConfigurado(cliente, this);
        break;
    // An index outside 0 to 3, such as -1 for no item selected, previews nothing.
    default:
        break;
    }
}
