/*
 * Lists a customer's lots and shows or exports what was paid on the chosen one within a period.
 * The steps share the cursor of cdsConsulta_LT_Lote: selecionarLotes fills the dataset before the
 * screen opens, FormShow copies it into the combo box, and Carregar_Pagamentos_Lote moves it to
 * the chosen lot and loads that lot's payments and the development's photo. The preview then reads
 * the lot's details from that same row, so nothing may move the cursor in between.
 */
#include "verticals/lots/Mostrar_Dados_Lotes_QuitadosAmortizados.h"

#include "core/GradeExportacaoOffice.h"
#include "core/ScreenRegistry.h"
#include "verticals/lots/RelCarta_QuitacaoAmortizacao_Lote.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Messages.h"
#include "verticals/lots/DMLoteamentoClient.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Initialising this constant registers the screen at program start, with no call needed elsewhere.
const bool registeredTfMostrar_Dados_Lotes_QuitadosAmortizados = ScreenRegistry::add<TfMostrar_Dados_Lotes_QuitadosAmortizados>();
} // namespace

TfMostrar_Dados_Lotes_QuitadosAmortizados::TfMostrar_Dados_Lotes_QuitadosAmortizados(
    QWidget *owner)
    : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fMostrar_Dados_Lotes_QuitadosAmortizados"));
    setWindowTitle(QStringLiteral("Dados de Lotes Quitados / Amortizados"));
    lblPeriodo->setText(QStringLiteral("Período de Pagamento:"));
    cboxLotes = new QComboBox(this);
    cboxLotes->setObjectName(QStringLiteral("cboxLotes"));
    cboxLotes->setMinimumWidth(260);
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Selecione o Lote :"), this));
    linha->addWidget(cboxLotes, 1);
    // Index 1 puts the lot choice right after the first item of the base form's layout; with
    // another kind of layout the row is not inserted.
    if (auto *principal = qobject_cast<QVBoxLayout *>(layout()))
        principal->insertLayout(1, linha);
}

bool TfMostrar_Dados_Lotes_QuitadosAmortizados::selecionarLotes(int idEmpresa, int idCliente)
{
    if (!DMLoteamentoClient->SelecionarConsulta_LT_Lotes(
            QStringLiteral(" and L.ID_EMPRESA= :pa0 and CLI.ID= :pa1 "
                           " Order By  E.ID,L.ID,L.QUADRA,L.LOTE_NUM"),
            {idEmpresa, idCliente})) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum Lote a ser visualizado."));
        return false;
    }
    return true;
}

void TfMostrar_Dados_Lotes_QuitadosAmortizados::FormShow()
{
    TfFormBaseParamRelatorio::FormShow();
    // Both lists are emptied together because an entry's index in cboxLotes is also the index of
    // its ID in m_lotes.
    cboxLotes->clear();
    m_lotes.clear();
    ClientDataSet *lotes = DMLoteamentoClient->cdsConsulta_LT_Lote;
    if (!lotes->active())
        return;
    // The walk starts at the cursor's current row and ends past the last one, so the chosen lot
    // has to be located again before its fields are read.
    for (; !lotes->eof(); lotes->next()) {
        cboxLotes->addItem(
            QStringLiteral("Lote : ")
            + Format::formatFloat(QStringLiteral("000"),
                                  lotes->fieldByName(QStringLiteral("LOTE_NUM"))->asFloat())
            + QStringLiteral(" - Quadra: ") + lotes->fieldByName(QStringLiteral("QUADRA"))->asString());
        m_lotes << lotes->fieldByName(QStringLiteral("ID"))->asInteger();
    }
    if (cboxLotes->count() > 0)
        cboxLotes->setCurrentIndex(0);
}

bool TfMostrar_Dados_Lotes_QuitadosAmortizados::Carregar_Pagamentos_Lote()
{
    if (cboxLotes->currentIndex() < 0) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum Lote foi informado."));
        return false;
    }
    ClientDataSet *lotes = DMLoteamentoClient->cdsConsulta_LT_Lote;
    if (!lotes->locate(QStringLiteral("ID"), m_lotes.value(cboxLotes->currentIndex())))
        return false;
    const int empresa = lotes->fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger();
    const int cliente = lotes->fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger();
    // Development 12 and lot 345 make contract 12345, which the query below matches against
    // NUM_NOTA.
    const int empreendimento = lotes->fieldByName(QStringLiteral("ID_EMPREENDIMENTO"))->asInteger();
    // The contract's number: the development's ID followed by the lot's.
    const int contrato = (QString::number(empreendimento)
                          + lotes->fieldByName(QStringLiteral("ID"))->asString())
                             .toInt();
    const bool achou = receivablesData().SelecionarLancamento_A_Receber_Periodo_PG(
        dtpInicio->date(), dtpFim->date(),
        QStringLiteral(" and LAR.ID_EMPRESA = %1 and LAR.ID_CLIENTE = %2 and LAR.NUM_NOTA = %3 "
                       "and LAR.IND_QUITADO = 'S' ")
            .arg(empresa)
            .arg(cliente)
            .arg(contrato),
        QStringLiteral(" Order By LARPG.DT_PAGAMENTO, LAR.DT_VENCIMENTO, LAR.PARCELA"));
    // A missing photo does not change the answer: the payments alone decide it, and the preview
    // checks the photo dataset itself.
    DMLoteamentoClient->SelecionarFoto_Empreendimento(
        QStringLiteral(" AND ID = :pa0 AND ID_EMPRESA = :pa1"), {empreendimento, empresa});
    return achou;
}

void TfMostrar_Dados_Lotes_QuitadosAmortizados::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    // False stands for no lot chosen, a lot not found in the dataset or no payment in the period.
    if (!Carregar_Pagamentos_Lote()) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        return;
    }
    ClientDataSet *lotes = DMLoteamentoClient->cdsConsulta_LT_Lote;
    // The report is a local object that lasts until this method ends, so its picture and captions
    // are set first and the preview has to be modal.
    TfRelCarta_QuitacaoAmortizacao_Lote rel(this);
    ClientDataSet *foto = DMLoteamentoClient->cdsFoto_Empreendimento;
    if (foto->active() && !foto->isEmpty())
        rel.imgEmpreendimento->Image.loadFromData(
            foto->fieldByName(QStringLiteral("FOTO"))->asBytes());
    rel.rlCliente->Caption = lotes->fieldByName(QStringLiteral("NOMECLIENTE"))->asString();
    rel.rlQuadra->Caption = lotes->fieldByName(QStringLiteral("QUADRA"))->asString();
    rel.rlLote->Caption = Format::formatFloat(
        QStringLiteral("000"), lotes->fieldByName(QStringLiteral("LOTE_NUM"))->asFloat());
    rel.PreviewModal(this);
}

void TfMostrar_Dados_Lotes_QuitadosAmortizados::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    // The answer is not checked here, so the export grid opens even when the period has no
    // payment.
    Carregar_Pagamentos_Lote();
    showGradeExportacaoOffice(receivablesData().cdsConsulta_A_Receber_PG, this);
}
