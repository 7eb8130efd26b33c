/*
 * Applies a yearly index to the unpaid instalments of one customer document. The opener sets the
 * public fields first; FormShow turns them into the starting figures, and the exit handlers carry
 * a change from the percentage to the factor and from the factor to the new value. bbGravarClick
 * takes that value as it stands on screen and writes it, with the factor, the month and the
 * document type, in three updates under one transaction. The instalments it reaches all get the
 * same value; none is worked out from its own old amount.
 */
#include "verticals/lots/ReajusteIGPM.h"

#include "core/ScreenRegistry.h"
#include "verticals/lots/LoteContrato.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "verticals/lots/DMLoteamentoClient.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"
#include "data/FinanceLookups.h"
#include "platform/ui/EntryBehaviour.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using NamedWidgets::nomeado;

namespace {

const bool registeredTfReajusteIGPM = ScreenRegistry::add<TfReajusteIGPM>();

} // namespace

TfReajusteIGPM::TfReajusteIGPM(QWidget *owner) : TfFormBaseLancamentos(owner)
{
    setObjectName(QStringLiteral("fReajusteIGPM"));
    setWindowTitle(QStringLiteral("Reajuste IGP-M"));

    auto *corpo = new QWidget(this);
    auto *layout = new QVBoxLayout(corpo);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *dados = new QGroupBox(QStringLiteral("Documento"), corpo);
    LoteContrato::montar(dados, lblCliente, lblEmpreendimento, lblQuadra, lblLote);
    layout->addWidget(dados);

    auto *reajuste = new QGroupBox(QStringLiteral("Reajuste"), corpo);
    auto *g = new QGridLayout(reajuste);
    edtPercentual = nomeado(new DecimalEdit(reajuste, 4), "edtPercentual");
    EditTaxaDeJuros = nomeado(new DecimalEdit(reajuste, 5), "EditTaxaDeJuros");
    EditTaxaDeJuros->setReadOnly(true);
    edtValor = nomeado(new DecimalEdit(reajuste, 2), "edtValor");
    for (DecimalEdit *e : {edtPercentual, EditTaxaDeJuros, edtValor}) {
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(130);
    }
    // Both instalment fields start at 0 and are set up for whole numbers from 0 to 9999.
    auto inteiro = [reajuste](const char *nome) {
        auto *e = nomeado(new QLineEdit(QStringLiteral("0"), reajuste), nome);
        EntryBehaviour::typedWholeNumber(e, 0, 9999);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(80);
        return e;
    };
    EditParcelaInicio = inteiro("EditParcelaInicio");
    EditParcelaFim = inteiro("EditParcelaFim");
    dblTipoDeDocumento = nomeado(new LookupCombo(reajuste), "dblTipoDeDocumento");
    dblTipoDeDocumento->setMinimumWidth(240);
    dtReajuste = nomeado(new QDateEdit(reajuste), "dtReajuste");
    dtReajuste->setDisplayFormat(QStringLiteral("MM/yyyy"));
    dtReajuste->setCalendarPopup(true);
    btnCarregar = nomeado(
        new QPushButton(QStringLiteral("Carregar Percentual IGPM do mês selcionado"), reajuste),
        "btnCarregar");
    btnCarregar->setAutoDefault(false);

    g->addWidget(new QLabel(QStringLiteral("Mês referente :"), reajuste), 0, 0, Qt::AlignRight);
    g->addWidget(dtReajuste, 0, 1);
    g->addWidget(btnCarregar, 0, 2, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Percentual IGPM :"), reajuste), 1, 0, Qt::AlignRight);
    g->addWidget(edtPercentual, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Indice IGPM :"), reajuste), 2, 0, Qt::AlignRight);
    g->addWidget(EditTaxaDeJuros, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Valor :"), reajuste), 3, 0, Qt::AlignRight);
    g->addWidget(edtValor, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Parcelas de :"), reajuste), 4, 0, Qt::AlignRight);
    g->addWidget(EditParcelaInicio, 4, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral(" à "), reajuste), 4, 2, Qt::AlignRight);
    g->addWidget(EditParcelaFim, 4, 3, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("Tipo de Documento :"), reajuste), 5, 0,
                 Qt::AlignRight);
    g->addWidget(dblTipoDeDocumento, 5, 1, 1, 3);
    auto *nota = new QLabel(
        QStringLiteral("\"O Sistema irá calcular IGP-M para todas as parcelas a vencer, mas só "
                       "vai alterar o Tipo de Documento para o período de parcelas informado.\""),
        reajuste);
    nota->setWordWrap(true);
    g->addWidget(nota, 6, 0, 1, 5);
    g->setColumnStretch(4, 1);
    layout->addWidget(reajuste);

    bbImprimir = nomeado(new QPushButton(QStringLiteral("Imprimir Reajuste"), corpo), "bbImprimir");
    bbImprimir->setVisible(false);

    // The cast is unchecked, so the base form's layout must be a QVBoxLayout.
    static_cast<QVBoxLayout *>(this->layout())->insertWidget(1, corpo);
    resize(640, 440);

    // These run when a field loses the focus, not when code calls setValue, which is why FormShow
    // and btnCarregarClick call edtPercentualExit themselves.
    Handlers::onFocusOut(edtPercentual, [this] { edtPercentualExit(); });
    Handlers::onFocusOut(EditTaxaDeJuros, [this] { EditTaxaDeJurosExit(); });
    Handlers::connect(btnCarregar, &QPushButton::clicked, this, [this] { btnCarregarClick(); });
}

void TfReajusteIGPM::FormShow()
{
    ClientDataSet *tipos = financeLookups().cdsTipoDocumento;
    // An open dataset is closed first so that open reads the document types again.
    if (tipos->active())
        tipos->close();
    tipos->open();
    dblTipoDeDocumento->setList(tipos, QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    // The new value starts out equal to the old one, until the focus leaves EditTaxaDeJuros or the
    // user types another.
    edtValor->setValue(dValor_Anterior);
    lblEmpreendimento->setText(
        QStringLiteral("%1-%2").arg(id_Empreendimento).arg(
            DMLoteamentoClient->SelecionarNomeEmpreendimento(QStringLiteral(" and ID= :pa0"),
                                                             {id_Empreendimento})));
    lblQuadra->setText(sQuadra);
    lblLote->setText(sNumero_Lote);
    edtPercentual->setValue(receivablesData().Pegar_IGPM_Ultimos_12meses());
    edtPercentualExit();
    dtReajuste->setDate(businessClock().agora().date());
    btnCarregar->setVisible(true);
}

void TfReajusteIGPM::edtPercentualExit()
{
    // A percentage of 5.25 gives the factor 1.0525; 0 gives 1, which leaves the value as it was.
    EditTaxaDeJuros->setValue(edtPercentual->value() / 100 + 1);
}

void TfReajusteIGPM::btnCarregarClick()
{
    const QDate mes = dtReajuste->date();
    // Only the month and year of dtReajuste count, not its day. The factor is renewed here; the
    // value follows when the focus leaves EditTaxaDeJuros.
    edtPercentual->setValue(
        receivablesData().Pegar_IGPM_AcumuladoDozeMeses(mes.month(), mes.year()));
    edtPercentualExit();
}

void TfReajusteIGPM::EditTaxaDeJurosExit()
{
    // Starts from dValor_Anterior and not from the value on screen, so leaving the field twice
    // does not apply the index twice: 1.0525 on 1000 gives 1052.50 each time. An amount typed into
    // edtValor before that is replaced.
    edtValor->setValue(EditTaxaDeJuros->value() * dValor_Anterior);
}

void TfReajusteIGPM::bbGravarClick()
{
    // This check and the next rely on abortSilently not returning, since nothing else here stops
    // the save from going on.
    if (!dblTipoDeDocumento->hasKey()) {
        Messages::warning(QStringLiteral("Atenção...\nÉ necessário informar o Tipo de Documento."));
        abortSilently();
    }
    if (edtValor->value() <= 0) {
        Messages::warning(
            QStringLiteral("Atenção...\nÉ necessário um valor maior que zero (0)."));
        abortSilently();
    }
    if (!Messages::confirm(QStringLiteral("Deseja realmente aplicar o indice de reajuste ?")))
        return;

    // A blank field counts as 0. With 13 and 24, instalments from 13 on get the new value, but
    // only 13 to 24 change document type; with 13 and 0, BETWEEN matches nothing and no type
    // changes.
    const int primeira = EditParcelaInicio->text().trimmed().toInt();
    const int ultima = EditParcelaFim->text().trimmed().toInt();
    // The contract's own instalments: land-lot ("L") and rent ("A") ones.
    const QString condicao = QStringLiteral(
        " Where ID_EMPRESA = :pa0 and ID_CLIENTE = :pa1 and NUM_NOTA = :pa2 "
        " and NUM_DOCUMENTO = :pa3 and TIPO_LANCAMENTO in ('L', 'A') and TOTAL_PAGO <= 0 ");
    // These fill :pa0 to :pa3 of condicao, so each update numbers its own values from :pa4 on. The
    // TOTAL_PAGO test there also leaves out partly paid instalments.
    const QVariantList chave = {clientSession().idEmpresa_DM, id_Cliente, iNum_Nota,
                                sNumDocumentoFiltro};
    SqlConnection &c = *serverConnections().Conexao;
    try {
        SqlTransaction tx(c);
        // Has to run before the next update: it keeps the current VALOR in VALOR_ORIGINAL, which
        // would otherwise receive the new value. Another adjustment later replaces VALOR_ORIGINAL
        // again.
        c.execute(QStringLiteral(" UPDATE LANCAMENTO_A_RECEBER SET  INDICE_REAJUSTE = :pa4 , "
                                 "VALOR_ORIGINAL = VALOR ")
                      + condicao + QStringLiteral(" and PARCELA >= :pa5 "),
                  chave + QVariantList{EditTaxaDeJuros->value(), primeira});
        // The month stamped is the current one of the business clock.
        c.execute(
            QStringLiteral(" UPDATE LANCAMENTO_A_RECEBER SET  VALOR = :pa4 ,"
                           "MES_ANO_REAJUSTE = :pa5 ")
                + condicao + QStringLiteral(" and PARCELA >= :pa6 "),
            chave
                + QVariantList{edtValor->value(),
                               businessClock().agora().date().toString(QStringLiteral("MM/yyyy")),
                               primeira});
        c.execute(QStringLiteral(" UPDATE LANCAMENTO_A_RECEBER SET  ID_TIPO_DOCUMENTO = :pa4 ")
                      + condicao + QStringLiteral(" and PARCELA BETWEEN :pa5 and :pa6 "),
                  chave + QVariantList{dblTipoDeDocumento->key(), primeira, ultima});
        // The three updates are committed together; an Error in one of them skips this line, and
        // bConfirmar is not set.
        tx.commit();
    } catch (const Error &e) {
        Messages::error(QStringLiteral("Erro ao aplicar o reajuste IGP-M:\n") + e.message());
        abortSilently();
    }
    Messages::information(QStringLiteral("Reajuste efetuado com sucesso !!!"));
    bConfirmar = true;
    accept();
}
