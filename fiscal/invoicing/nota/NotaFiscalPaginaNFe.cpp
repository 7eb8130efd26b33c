// The page "Informações Adicionais NFe" of the nota screen: the NF-e's situation and flags, its
// access key, the fiscal operations' buttons and the referenced documents.

#include "fiscal/invoicing/nota/NotaFiscal.h"

#include "fiscal/invoicing/InvoicingData.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/NamedWidgets.h"
#include "platform/ui/RadioGroup.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using NamedWidgets::botao;
using NamedWidgets::edit;
using NamedWidgets::rotulo;

namespace {

// The NF-e situations as the page shows them, value and caption.
const std::pair<const char *, const char *> kSituacoesNFe[] = {
    {"E", "E- Em digitação"}, {"A", "A- Autorizada"},        {"C", "C- Cancelada"},
    {"D", "D- Denegada"},     {"R", "R- Rejeitada"},         {"X", "X- Contigência"},
    {"I", "I- Integra txt SEFAZ"}, {"L", "L- Lote em Proc."}, {"N", "N- Inutilizada"},
};

// "Sim" is the first button and "Não" the second; the bindings of both flags list "S" and "N" in
// that same order, so the two must change together.
RadioGroup *grupoSimNao(const QString &titulo, QWidget *parent, const char *nome)
{
    auto *g = new RadioGroup(titulo, parent);
    g->setObjectName(QString::fromLatin1(nome));
    g->setItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    return g;
}

} // namespace

// Builds the whole page in one pass: widgets, bindings to the nota, layout, then the clicks.
// sbEmitirNFe, spImportaXML, BitBtn4 and PopupMenuExportar are used without being created here, so
// they must exist before the call.
void TfNotaFiscal::construirPaginaNFe()
{
    ClientDataSet *nf = invoicingData().cdsNotaFiscal;
    auto *pagina = new QGridLayout(tbsInfoNFe);
    pagina->setContentsMargins(6, 6, 6, 6);

    // The situation and both flags are the fiscal services' business: shown, never typed.
    rgNFeSituacao = new RadioGroup(QStringLiteral("  Situação da NF-e  "), tbsInfoNFe);
    rgNFeSituacao->setObjectName(QStringLiteral("rgNFeSituacao"));
    // Two lists filled side by side: the value at a position belongs to the caption at the same
    // position. A new situation therefore needs just one new pair in kSituacoesNFe. The captions
    // hold accented letters and are decoded as UTF-8, while the values are plain letters.
    QStringList valores, legendas;
    for (const auto &[valor, legenda] : kSituacoesNFe) {
        valores << QString::fromLatin1(valor);
        legendas << QString::fromUtf8(legenda);
    }
    rgNFeSituacao->setItems(legendas);
    rgXMLNFeGerado = grupoSimNao(QStringLiteral("  Xml da NF-e Gerado    "), tbsInfoNFe, "rgXMLNFeGerado");
    rgXMLNFeEnviado = grupoSimNao(QStringLiteral("  Xml da NF-e Transmitido    "), tbsInfoNFe, "rgXMLNFeEnviado");
    // The list of values ties the field to the buttons by position: "A" is the second value, so an
    // authorised NF-e marks the second button.
    FieldBinding::bind(rgNFeSituacao, nf, QStringLiteral("NFE_SITUACAO"), valores);
    FieldBinding::bind(rgXMLNFeGerado, nf, QStringLiteral("XMLNFEGERADO"), {QStringLiteral("S"), QStringLiteral("N")});
    FieldBinding::bind(rgXMLNFeEnviado, nf, QStringLiteral("XMLNFEENVIADO"), {QStringLiteral("S"), QStringLiteral("N")});
    // The buttons are closed to the mouse and to the keyboard focus instead of being disabled, so
    // they keep their normal look, not greyed, while they still follow the fields.
    for (RadioGroup *g : {rgNFeSituacao, rgXMLNFeGerado, rgXMLNFeEnviado}) {
        for (int i = 0; i < g->count(); ++i) {
            g->button(i)->setAttribute(Qt::WA_TransparentForMouseEvents);
            g->button(i)->setFocusPolicy(Qt::NoFocus);
        }
    }
    auto *flags = new QVBoxLayout;
    flags->addWidget(rgXMLNFeGerado);
    flags->addWidget(rgXMLNFeEnviado);
    // The stretch keeps both groups at the top of their column instead of spreading them over its
    // height.
    flags->addStretch(1);

    // Key and complementary information.
    auto *dados = new QGridLayout;
    DBEditChaveAcesso = edit(tbsInfoNFe, "DBEditChaveAcesso", true);
    DBEditChaveAcesso->setMinimumWidth(330);
    DBEditDigitoChaveAcesso = edit(tbsInfoNFe, "DBEditDigitoChaveAcesso", true, 40);
    FieldBinding::bind(DBEditChaveAcesso, nf, QStringLiteral("CHAVE_ACESSO"));
    FieldBinding::bind(DBEditDigitoChaveAcesso, nf, QStringLiteral("DIGITO_CHAVE_ACESSO"));
    memoInfoComplementares = new QPlainTextEdit(tbsInfoNFe);
    memoInfoComplementares->setObjectName(QStringLiteral("memoInfoComplementares"));
    FieldBinding::bind(memoInfoComplementares, nf, QStringLiteral("INFORMACOES_ADD_COMPLEMENTARES"));
    dados->addWidget(rotulo(QStringLiteral("Chave de Acesso :"), tbsInfoNFe), 0, 0, 1, 2);
    dados->addWidget(DBEditChaveAcesso, 1, 0);
    dados->addWidget(DBEditDigitoChaveAcesso, 1, 1);
    dados->addWidget(rotulo(QStringLiteral("Informações Complementares :"), tbsInfoNFe), 2, 0, 1, 2);
    dados->addWidget(memoInfoComplementares, 3, 0, 1, 2);
    // The memo's row takes the spare height and the key's column the spare width, so the check
    // digit box stays narrow beside the key.
    dados->setRowStretch(3, 1);
    dados->setColumnStretch(0, 1);

    // The fiscal operations of the nota.
    auto *operacoes = new QGroupBox(QStringLiteral("  Operações da NF-e  "), tbsInfoNFe);
    operacoes->setObjectName(QStringLiteral("gbOperacoesNFe"));
    auto *ops = new QVBoxLayout(operacoes);
    btnEnviarNFeContingencia = botao(QStringLiteral("Emitir NF-e Contingência"), operacoes, "btnEnviarNFeContingencia");
    btnLoteProc = botao(QStringLiteral("Verificar NF-e"), operacoes, "btnLoteProc");
    btnPreVisualizar = botao(QStringLiteral("Pré Visualizar NF"), operacoes, "btnPreVisualizar");
    bbReimprimirDANFE = botao(QStringLiteral("Visualizar DANFE"), operacoes, "bbReimprimirDANFE");
    bbCancelarNFe = botao(QStringLiteral("Cancelar NF-e"), operacoes, "bbCancelarNFe");
    btnInutilizar = botao(QStringLiteral("Inutilizar NF-e"), operacoes, "btnInutilizar");
    // A button's shortcut works only while the button is enabled, so F10 is also off where the
    // screen disables sbEmitirNFe, as ac_incluirExecute does for a new nota.
    sbEmitirNFe->setShortcut(Qt::Key_F10);
    // One minimum width for the whole column, so captions of different lengths do not give buttons
    // of different sizes.
    for (QPushButton *b : {btnEnviarNFeContingencia, btnLoteProc, btnPreVisualizar, bbReimprimirDANFE,
                           bbCancelarNFe, btnInutilizar}) {
        b->setMinimumWidth(180);
        ops->addWidget(b);
    }
    ops->addStretch(1);

    // The referenced documents a return nota passes on.
    auto *referencias = new QGroupBox(QStringLiteral("  NF-e Referenciadas  "), tbsInfoNFe);
    referencias->setObjectName(QStringLiteral("gbNotasReferenciadas"));
    auto *refs = new QVBoxLayout(referencias);
    auto *barra = new QHBoxLayout;
    BitBtn1 = botao(QStringLiteral("Inseir NF-e Ref."), referencias, "BitBtn1");
    BitBtn2 = botao(QStringLiteral("Exceluir NF-e Ref."), referencias, "BitBtn2");
    barra->addWidget(BitBtn1);
    barra->addWidget(BitBtn2);
    barra->addStretch(1);
    refs->addLayout(barra);
    GridNotasRef = new DataGrid(referencias);
    GridNotasRef->setObjectName(QStringLiteral("GridNotasRef"));
    // Rows are not typed in the grid; the two buttons above it are wired at the end of this method
    // to handlers of their own.
    GridNotasRef->setReadOnly(true);
    GridNotasRef->setDataSet(invoicingData().cdsConsNotaFiscal_Ref);
    // Seven fields and seven titles, matched by position.
    GridNotasRef->dataModel()->setColumns(
        {QStringLiteral("CHAVE_ACESSO"), QStringLiteral("MODELO_NF"), QStringLiteral("UF"),
         QStringLiteral("MESANO"), QStringLiteral("CNPJ"), QStringLiteral("NUMERO"), QStringLiteral("SERIE")},
        {QStringLiteral("Chave de Acesso"), QStringLiteral("Modelo"), QStringLiteral("UF"),
         QStringLiteral("Mês/Ano"), QStringLiteral("CNPJ"), QStringLiteral("Número"), QStringLiteral("Série")});
    refs->addWidget(GridNotasRef, 1);

    // The situation, the flags and the operations span rows 0 and 1, the key and memo sit in row
    // 0, and the references fill row 2 under all four columns.
    pagina->addWidget(rgNFeSituacao, 0, 0, 2, 1);
    pagina->addLayout(flags, 0, 1, 2, 1);
    pagina->addLayout(dados, 0, 2);
    pagina->addWidget(operacoes, 0, 3, 2, 1);
    pagina->addWidget(referencias, 2, 0, 1, 4);
    // Extra width goes to the column with the key and the memo, and extra height is shared by rows
    // 1 and 2.
    pagina->setColumnStretch(2, 1);
    pagina->setRowStretch(1, 1);
    pagina->setRowStretch(2, 1);

    // Supplier XML import: off until its window exists.
    ImportarXMLNFe1 = new QAction(QStringLiteral("Importar XML/TXT NF-e"), this);
    ImportarXMLNFe1->setObjectName(QStringLiteral("ImportarXMLNFe1"));
    PopupMenuExportar->addAction(ImportarXMLNFe1);

    // Each row pairs a button with the method its click runs, so a new button of this kind needs
    // one more row and no connect of its own. Buttons made outside this method are wired here too.
    const std::pair<QPushButton *, void (TfNotaFiscal::*)()> botoes[] = {
        {sbEmitirNFe, &TfNotaFiscal::sbEmitirNFeClick},
        {btnEnviarNFeContingencia, &TfNotaFiscal::btnEnviarNFeContingenciaClick},
        {btnLoteProc, &TfNotaFiscal::btnLoteProcClick},
        {btnPreVisualizar, &TfNotaFiscal::btnPreVisualizarClick},
        {bbReimprimirDANFE, &TfNotaFiscal::bbReimprimirDANFEClick},
        {bbCancelarNFe, &TfNotaFiscal::bbCancelarNFeClick},
        {btnInutilizar, &TfNotaFiscal::btnInutilizarClick},
        {BitBtn1, &TfNotaFiscal::BitBtn1Click},
        {BitBtn2, &TfNotaFiscal::BitBtn2Click},
        {spImportaXML, &TfNotaFiscal::spImportaXMLClick},
        {BitBtn4, &TfNotaFiscal::BitBtn4Click},
    };
    // The handler keeps its own copy of the method pointer, since the table is local and no longer
    // exists when a click comes.
    for (const auto &[b, slot] : botoes)
        Handlers::connect(b, &QPushButton::clicked, this, [this, slot] { (this->*slot)(); });
    // A QAction sends triggered and is not a QPushButton, so it cannot be a row of the table
    // above.
    Handlers::connect(ImportarXMLNFe1, &QAction::triggered, this, [this] { ImportarXMLNFe1Click(); });
    // Comes last, when every widget of the page has been created and connected.
    construirOperacoesNFe();
}
