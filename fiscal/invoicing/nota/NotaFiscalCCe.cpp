// The page "Carta de Correção CC-e" of the nota screen: the correction letters of the nota on
// screen, numbered from 1 per nota, written and kept here and sent or printed through the
// emission windows, which own the event itself.

#include "fiscal/invoicing/nota/NotaFiscal.h"
#include "core/ScreenRights.h"

#include "data/DMClient.h"
#include "data/DMServer.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "fiscal/invoicing/emission/Progresso_NFe_NFCe.h"
#include "fiscal/invoicing/emission/Progresso_NFe_NFCe_Vinco.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/nota/NotaFiscalHelpers.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "fiscal/invoicing/VendaFiscal.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using notafiscal::chaveDaNota;
using notafiscal::nf;

namespace {

// The page's shared state: the text box, the grid and the handlers all work on this dataset's
// current row, so the row it stands on decides which letter is altered, deleted or sent.
ClientDataSet *cartas()
{
    return invoicingData().cdsNotaFiscalCCE;
}

bool temNota()
{
    return nf()->active() && !nf()->isEmpty();
}

// The nota's ID; 0 when no nota is loaded.
int idNotaCarregada()
{
    return temNota() ? nf()->fieldByName(QStringLiteral("ID"))->asInteger() : 0;
}

QString daNota(const char *coluna)
{
    return nf()->fieldByName(QString::fromLatin1(coluna))->asString();
}

// A closed dataset counts as having no letters. The active test comes first, so isEmpty is not
// asked of a dataset that isn't open.
bool semCartas()
{
    return !cartas()->active() || cartas()->isEmpty();
}

// Every handler of the page shows its failure as "Erro: " and the text.
void comErro(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const AbortError &) {
        // Handlers are tried in order, so the abort is caught here first and passes on without a
        // message.
        throw;
    } catch (const std::exception &e) {
        Messages::error(QStringLiteral("Erro: ") + QString::fromUtf8(e.what()));
    }
}

// Takes ownership of the window and runs it modally. On both paths the window is destroyed first
// and the screen is adjusted afterwards, because the nota's status may have changed even when the
// window ended in an exception. It is a template because the two emission windows are separate
// types.
template <typename Janela>
void mostrarCCe(TfNotaFiscal &tela, std::unique_ptr<Janela> j)
{
    try {
        ModalRunner::exec(j.get());
    } catch (...) {
        j.reset();
        tela.AjustarTelaStatusNota();
        throw;
    }
    j.reset();
    tela.AjustarTelaStatusNota();
}

} // namespace

// Builds the widgets and stores them in the members that modoEdicao and the click handlers use, so
// it has to run before any of them. The widgets belong to TabCCe through Qt's parent chain and are
// not deleted by hand.
void TfNotaFiscal::construirPaginaCCe()
{
    using NamedWidgets::botao;
    auto *raiz = new QVBoxLayout(TabCCe);
    raiz->setContentsMargins(6, 6, 6, 6);

    auto *barra = new QFrame(TabCCe);
    barra->setObjectName(QStringLiteral("pnlBarraCCe"));
    barra->setFrameShape(QFrame::StyledPanel);
    auto *b = new QHBoxLayout(barra);
    auto *titulo = NamedWidgets::rotulo(QStringLiteral("  Carta de Correção da NF-e"), barra, "lblTituloCCe");
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    b->addWidget(titulo);
    b->addStretch(1);
    BtnInserirCCe = botao(QStringLiteral("Inserir"), barra, "BtnInserirCCe");
    btnAlterarCCe = botao(QStringLiteral("Alterar"), barra, "btnAlterarCCe");
    btnExcluirCCe = botao(QStringLiteral("Excluir"), barra, "btnExcluirCCe");
    sbSalvarCCe = botao(QStringLiteral("Salvar"), barra, "sbSalvarCCe");
    sbCancelarCCe = botao(QStringLiteral("Cancelar"), barra, "sbCancelarCCe");
    ebEnviarCCe = botao(QStringLiteral("Enviar CC-e"), barra, "ebEnviarCCe");
    spbVisualizarCCE = botao(QStringLiteral("Visualizar CC-e"), barra, "spbVisualizarCCE");
    for (QPushButton *p : {BtnInserirCCe, btnAlterarCCe, btnExcluirCCe, sbSalvarCCe, sbCancelarCCe,
                           ebEnviarCCe, spbVisualizarCCE})
        b->addWidget(p);
    // The page starts in the state modoEdicao(false) gives: nothing to save or cancel, text
    // locked. Visualizar also starts off, and TabCCeShow turns it on once a letter has been found.
    sbSalvarCCe->setEnabled(false);
    sbCancelarCCe->setEnabled(false);
    spbVisualizarCCE->setEnabled(false);
    raiz->addWidget(barra);

    raiz->addWidget(NamedWidgets::rotulo(QStringLiteral("Texto da correção"), TabCCe, "lblTextoCCe"));
    edtCCe = new QPlainTextEdit(TabCCe);
    edtCCe->setObjectName(QStringLiteral("edtCCe"));
    edtCCe->setReadOnly(true);
    edtCCe->setMaximumHeight(110);
    FieldBinding::bind(edtCCe, cartas(), QStringLiteral("CARTA_CORRECAO"));
    raiz->addWidget(edtCCe);

    GridCCe = new DataGrid(TabCCe);
    GridCCe->setObjectName(QStringLiteral("GridCCe"));
    // Grid and text box share one dataset, so the box shows the full text of the letter selected
    // in the list.
    GridCCe->setDataSet(cartas());
    GridCCe->dataModel()->setColumns({QStringLiteral("NUMERO"), QStringLiteral("CARTA_CORRECAO")},
                                     {QStringLiteral("Número CC-e"),
                                      QStringLiteral("Texto da Carta de Correção")});
    GridCCe->setReadOnly(true);
    raiz->addWidget(GridCCe, 1);

    const std::pair<QPushButton *, void (TfNotaFiscal::*)()> botoes[] = {
        {BtnInserirCCe, &TfNotaFiscal::BtnInserirCCeClick},
        {btnAlterarCCe, &TfNotaFiscal::btnAlterarCCeClick},
        {btnExcluirCCe, &TfNotaFiscal::btnExcluirCCeClick},
        {sbSalvarCCe, &TfNotaFiscal::sbSalvarCCeClick},
        {sbCancelarCCe, &TfNotaFiscal::sbCancelarCCeClick},
        {ebEnviarCCe, &TfNotaFiscal::ebEnviarCCeClick},
        {spbVisualizarCCE, &TfNotaFiscal::spbVisualizarCCEClick},
    };
    // The member pointer is captured by value: botoes is a local array and is gone by the time a
    // button is clicked.
    for (const auto &[botao_, slot] : botoes)
        Handlers::connect(botao_, &QPushButton::clicked, this, [this, slot] { (this->*slot)(); });
}

namespace {

// Switches only the widgets. The caller moves the dataset itself with append, edit, post or
// cancel, and the two must stay in step. Visualizar is left out, so it keeps its state during an
// edit.
void modoEdicao(TfNotaFiscal &t, bool editando)
{
    for (QPushButton *p : {t.BtnInserirCCe, t.btnAlterarCCe, t.btnExcluirCCe, t.ebEnviarCCe})
        p->setEnabled(!editando);
    t.sbSalvarCCe->setEnabled(editando);
    t.sbCancelarCCe->setEnabled(editando);
    t.edtCCe->setReadOnly(!editando);
}

} // namespace

void TfNotaFiscal::TabCCeShow()
{
    if (!temNota())
        return;
    // The operands' order matters: the letters are loaded first, and semCartas then judges the
    // fresh rows rather than those of the nota shown before.
    if (invoicingData().SelecionaCartaCorrecaoNotaNFe(idNotaCarregada(), DMClient->idEmpresa_DM)
        && !semCartas())
        spbVisualizarCCE->setEnabled(true);
}

void TfNotaFiscal::BtnInserirCCeClick()
{
    comErro([this] {
        if (!temNota())
            return;
        // The page may not have loaded its letters yet, and append needs an open dataset. An open
        // one is kept as it is.
        if (!cartas()->active())
            invoicingData().SelecionaCartaCorrecaoNotaNFe(idNotaCarregada(), DMClient->idEmpresa_DM);
        modoEdicao(*this, true);
        const int id = idNotaCarregada();
        cartas()->append();
        cartas()->fieldByName(QStringLiteral("ID_NOTA"))->setValue(id);
        cartas()->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(DMClient->idEmpresa_DM);
        // The next number comes from the highest one of this nota and company: a highest of 2
        // gives 3, and a returned 0 gives 1. It exists only in the new row until Salvar writes it.
        cartas()->fieldByName(QStringLiteral("NUMERO"))
            ->setValue(invoicingData().SelecionaMaxCartaCorrecaoNotaNFe(id, DMClient->idEmpresa_DM) + 1);
        edtCCe->setFocus();
    });
}

void TfNotaFiscal::btnAlterarCCeClick()
{
    comErro([this] {
        if (semCartas()) {
            Messages::warning(QStringLiteral("Não existe nenhum registro para ser alterado!"));
            return;
        }
        modoEdicao(*this, true);
        cartas()->edit();
        edtCCe->setFocus();
    });
}

void TfNotaFiscal::btnExcluirCCeClick()
{
    // Runs outside comErro, so whatever the rights check raises is not reworded as "Erro: ".
    ScreenRights::exigirEscrita(this, "btnExcluirCCe");
    comErro([] {
        if (semCartas()) {
            Messages::warning(QStringLiteral("Não existe nenhum registro para ser excluido!"));
            return;
        }
        // The deletion is at first local to the dataset; applyUpdates sends it, tolerating no
        // errors. If the database refuses it, cancelUpdates brings the letter back into the list,
        // so the screen doesn't show a deletion that never took place.
        cartas()->deleteRecord();
        if (cartas()->applyUpdates(0) > 0) {
            cartas()->cancelUpdates();
            throw Error(QStringLiteral("A carta de correção não pôde ser excluída."));
        }
    });
}

void TfNotaFiscal::sbSalvarCCeClick()
{
    ScreenRights::exigirEscrita(this, "sbSalvarCCe");
    comErro([this] {
        // The buttons return to browsing before the write, so a letter the database refuses does
        // not leave the text box open on a change that is then dropped.
        modoEdicao(*this, false);
        cartas()->post();
        if (cartas()->applyUpdates(0) > 0) {
            // Nothing stays pending that the database refused: the list shows what is stored.
            cartas()->cancelUpdates();
            throw Error(QStringLiteral("A carta de correção não pôde ser gravada."));
        }
    });
}

void TfNotaFiscal::sbCancelarCCeClick()
{
    comErro([this] {
        modoEdicao(*this, false);
        // Drops the pending row or change. A number given by Inserir goes with its row, and the
        // next Inserir asks for the highest again.
        cartas()->cancel();
    });
}

void TfNotaFiscal::ebEnviarCCeClick()
{
    ScreenRights::exigirEscrita(this, "ebEnviarCCe");
    if (semCartas()) {
        Messages::warning(QStringLiteral("Não existe nenhum registro para ser enviado ao Sefaz!"));
        return;
    }
    // toInt gives 0 for blank or non-numeric text as well, so a setting that was not filled in
    // also takes the Integrador path.
    if (configuracao("FORMA_EMITIR_NFE").toInt() == 0)
        EnviarCCeIntegrador();
    else
        EnviarCCeTuca();
}

void TfNotaFiscal::spbVisualizarCCEClick()
{
    VisualizarCCe();
}

// Only fills the window; the sending happens inside it, while mostrarCCe runs it. The nota
// supplies key and recipient, the current letter supplies text and number.
void TfNotaFiscal::EnviarCCeTuca()
{
    auto j = std::make_unique<TfProgresso_NFe_NFCe>(this);
    j->NFe_Executar = obCartaCorrecaoNFe;
    j->sCaminho_integracao_nfe = VendaFiscal::pastaIntegracao();
    j->Modulo_Emissao_Sistema = mNotaSaida;
    j->iID_Destinatario = nf()->fieldByName(QStringLiteral("ID_FORNECEDOR"))->asInteger();
    // GetInstance is one shared object, so the purpose is set for this nota's type before the
    // window opens. Otherwise a value set for another nota could still be in place.
    TConfiguracao_NFe_NFCe::GetInstance()->FinalidadeEmissaoNFe(daNota("TIPO_NOTA").trimmed().toInt());
    j->sChaveAcessoNFe = chaveDaNota();
    j->EditChave->setText(j->sChaveAcessoNFe);
    j->EditJustificativa->setText(cartas()->fieldByName(QStringLiteral("CARTA_CORRECAO"))->asString());
    // Despite its name, this carries the letter's NUMERO within the nota, not a row ID.
    j->nIDCarta = cartas()->fieldByName(QStringLiteral("NUMERO"))->asInteger();
    // If the company can't be selected, sCNPJ keeps the value the window was created with.
    if (DMClient->SelecionaEmpresa_SDS(DMClient->idEmpresa_DM))
        j->sCNPJ = DMServer->sdsEmpresaCompleta->fieldByName(QStringLiteral("CNPJ"))->asString();
    mostrarCCe(*this, std::move(j));
}

void TfNotaFiscal::EnviarCCeIntegrador()
{
    auto j = std::make_unique<TfProgresso_NFe_NFCe_Vinco>(this);
    j->Tipo_Operacao_NF = obCCe_Saida_V;
    // The nota on screen, whatever row the search list is on.
    j->sID_NumeroNF_Vinco = QString::number(idNotaCarregada());
    j->NFe_Executar = obCartaCorrecaoNFe_v;
    j->sCaminho_integracao_nfe = VendaFiscal::pastaIntegracao();
    // The same letter number as in EnviarCCeTuca, but this window takes it as text.
    j->nIDCarta = cartas()->fieldByName(QStringLiteral("NUMERO"))->asString();
    j->EditJustificativa->setText(cartas()->fieldByName(QStringLiteral("CARTA_CORRECAO"))->asString());
    j->iTipoEmissao = 1;
    TConfiguracao_NFe_NFCe::GetInstance()->FinalidadeEmissaoNFe(daNota("TIPO_NOTA").trimmed().toInt());
    j->Modulo_Emissao_Sistema = mCartaCorrecao_v;
    j->bSAT = false;
    j->sChaveAcessoNFe = chaveDaNota();
    mostrarCCe(*this, std::move(j));
}

// Uses the TfProgresso_NFe_NFCe window whatever FORMA_EMITIR_NFE says; obImprimirCCe is what sets
// this call apart from sending.
void TfNotaFiscal::VisualizarCCe()
{
    if (!temNota())
        return;
    auto j = std::make_unique<TfProgresso_NFe_NFCe>(this);
    j->sID_NumeroNF_Vinco = QString::number(idNotaCarregada());
    j->NFe_Executar = obImprimirCCe;
    j->sCaminho_integracao_nfe = VendaFiscal::pastaIntegracao();
    j->iID_Destinatario = nf()->fieldByName(QStringLiteral("ID_FORNECEDOR"))->asInteger();
    j->NFe_Referencia = obSemReferencia;
    j->Modulo_Emissao_Sistema = mNotaSaida;
    j->iID_Nota_ou_Cupom = idNotaCarregada();
    j->sNumNF = daNota("NUMERO");
    // " 1 " becomes 1; a blank or non-numeric series becomes 0.
    j->iSerie = daNota("SERIE").trimmed().toInt();
    // With no letter loaded there is no NUMERO to read, and nIDCarta keeps the window's own
    // initial value.
    if (!semCartas())
        j->nIDCarta = cartas()->fieldByName(QStringLiteral("NUMERO"))->asInteger();
    j->bbDANFE->setText(QStringLiteral("Visualizar CCe"));
    j->sChaveAcessoNFe = chaveDaNota();
    mostrarCCe(*this, std::move(j));
}
