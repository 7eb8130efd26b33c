/*
 * Drives one fiscal document operation through an external integrator and shows its progress in a
 * dialog: authorise, verify, preview, cancel, send a correction letter, or reprint. Showing the
 * window queues FormActivate, which checks the settings, tests the connection except for a
 * reprint, and branches on NFe_Executar. The integrator must be configured and given the document
 * identifier before an operation is called on it; ValidarIntegrador and eventoIntegrador keep that
 * order. Results stay in members such as bProcesso_Geracao_OK, WS_cStat, sWS_Protocolo and
 * sChaveAcessoNFe, where the caller can read them after the window closes.
 */
#include "fiscal/invoicing/emission/Progresso_NFe_NFCe_Vinco.h"

#include "core/Utilities.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "fiscal/invoicing/emission/StatusSEFAZ.h"
#include "platform/Exceptions.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "platform/ui/BusyAnimation.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

TfProgresso_NFe_NFCe_Vinco *fProgresso_NFe_NFCe_Vinco = nullptr;

// Replaceable factory for the integrator. This default yields an empty pointer, which
// exigirIntegrador turns into an error, so operations that need the integrator work only once
// another function has been assigned here.
std::function<std::unique_ptr<INFeIntegrator>()> TfProgresso_NFe_NFCe_Vinco::CriarIntegrador =
    [] { return std::unique_ptr<INFeIntegrator>(); };

// Replaceable hook through which abrirPdf hands over a file. The default converts the local path
// to a file URL and leaves the choice of viewer to the desktop.
std::function<void(const QString &)> TfProgresso_NFe_NFCe_Vinco::AbrirArquivo =
    [](const QString &caminho) { QDesktopServices::openUrl(QUrl::fromLocalFile(caminho)); };

namespace {

// Text that marks a schema failure. It is searched for, ignoring case, both in exception messages
// and in the Erro field of returned results, because a schema problem can arrive by either route
// and gets its own message.
const QString kSchema = QStringLiteral("Erro no Schema XML [XSD]");

// Tests the length first, then each character. A 44-character key with one letter fails, and so
// does a 43-digit one; an empty text passes only when tamanho is 0.
bool ehSomenteDigitos(const QString &t, int tamanho)
{
    if (t.size() != tamanho)
        return false;
    for (const QChar ch : t)
        if (!ch.isDigit())
            return false;
    return true;
}

} // namespace

TfProgresso_NFe_NFCe_Vinco::TfProgresso_NFe_NFCe_Vinco(QWidget *owner)
    : EmissionStepsWindow(owner, QStringLiteral("fProgresso_NFe_NFCe_Vinco"),
                          QStringLiteral("Processo - NF-e"))
{
    montarTela();
    // One-shot flag: FormActivate clears it, so showing the window again does not repeat the
    // operation. The caller has to set the operation and document members between construction and
    // the first show.
    bExecutar_OnActivate_Form = true;
    bProcesso_Geracao_OK = false;
    WS_cStat = 0;
}

TfProgresso_NFe_NFCe_Vinco::~TfProgresso_NFe_NFCe_Vinco()
{
    // The global pointer is cleared only if it refers to this instance. Destroying another
    // instance must not drop a pointer to a window that is still alive.
    if (fProgresso_NFe_NFCe_Vinco == this)
        fProgresso_NFe_NFCe_Vinco = nullptr;
}

void TfProgresso_NFe_NFCe_Vinco::montarTela()
{
    resize(720, 470);
    auto *raiz = new QVBoxLayout(this);
    paginas = new QTabWidget(this);
    // The tab bar starts hidden so that the user stays on the progress page. AutorizarIntegrador
    // shows it after a refusal, when the second page holds the details of the return.
    paginas->tabBar()->hide();
    raiz->addWidget(paginas);
    auto *proc = new QWidget(paginas);
    proc->setObjectName(QStringLiteral("tbsProcessos"));
    auto *v = new QVBoxLayout(proc);
    auto *topo = new QHBoxLayout;
    ImageNFe = figura(proc, QStringLiteral("ImageNFe"), QStringLiteral("NF-e"),
                      QStringLiteral("#1b5e20"));
    ImageNFCe = figura(proc, QStringLiteral("ImageNFCe"), QStringLiteral("NFC-e"),
                       QStringLiteral("#0d47a1"));
    topo->addWidget(ImageNFe);
    topo->addWidget(ImageNFCe);
    topo->addStretch();
    JvGIFAnimatorProgresso = new BusyAnimation(proc);
    JvGIFAnimatorProgresso->setObjectName(QStringLiteral("JvGIFAnimatorProgresso"));
    JvGIFAnimatorProgresso->setFixedSize(180, 24);
    topo->addWidget(JvGIFAnimatorProgresso);
    v->addLayout(topo);

    v->addLayout(montarPassos(proc));
    v->addLayout(montarChave(proc));

    pDadosCancelamento = new QWidget(proc);
    pDadosCancelamento->setObjectName(QStringLiteral("pDadosCancelamento"));
    auto *canc = new QVBoxLayout(pDadosCancelamento);
    canc->setContentsMargins(0, 0, 0, 0);
    Label2 = new QLabel(QStringLiteral("Justificativa para o Cancelamento :"), pDadosCancelamento);
    Label2->setObjectName(QStringLiteral("Label2"));
    EditJustificativa = new QLineEdit(pDadosCancelamento);
    EditJustificativa->setObjectName(QStringLiteral("EditJustificativa"));
    canc->addWidget(Label2);
    canc->addWidget(EditJustificativa);
    // Hidden until PrepararCancelamentoIntegrador shows it, because only a cancellation needs a
    // justification. The layout gives a hidden widget no space.
    pDadosCancelamento->hide();
    v->addWidget(pDadosCancelamento);
    v->addStretch();

    PanelStatusWS = new QWidget(proc);
    PanelStatusWS->setObjectName(QStringLiteral("PanelStatusWS"));
    auto *st = new QHBoxLayout(PanelStatusWS);
    st->setContentsMargins(0, 0, 0, 0);
    lbl_Ambiente = new QLabel(PanelStatusWS);
    lbl_Ambiente->setObjectName(QStringLiteral("lbl_Ambiente"));
    lbl_Status_Servico = new QLabel(QStringLiteral("Status Serviço"), PanelStatusWS);
    lbl_Status_Servico->setObjectName(QStringLiteral("lbl_Status_Servico"));
    lblStatus = new QLabel(PanelStatusWS);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    st->addWidget(lbl_Ambiente);
    st->addWidget(lbl_Status_Servico);
    st->addWidget(lblStatus, 1);
    v->addWidget(PanelStatusWS);

    auto *botoes = new QHBoxLayout;
    // The button is stored through the reference and added to the row at once, so the order of the
    // calls is the order on screen. The stretch between the third and fourth calls pushes bbFechar
    // to the right edge.
    auto botao = [&](QPushButton *&b, const char *nome, const QString &texto) {
        b = new QPushButton(texto, proc);
        b->setObjectName(QString::fromLatin1(nome));
        botoes->addWidget(b);
    };
    botao(bbDANFE, "bbDANFE", QStringLiteral("Visualizar DANFE"));
    botao(bbEnviarEmail, "bbEnviarEmail", QStringLiteral("Enviar e-mail"));
    botao(bbCancelarNFe, "bbCancelarNFe", QStringLiteral("Cancelar Nf-e"));
    botoes->addStretch();
    botao(bbFechar, "bbFechar", QStringLiteral("&Fechar"));
    v->addLayout(botoes);
    paginas->addTab(proc, QStringLiteral("Processos"));

    auto *status = new QWidget(paginas);
    status->setObjectName(QStringLiteral("tbsStatus"));
    auto *sv = new QVBoxLayout(status);
    lbl_Ambiente2 = new QLabel(status);
    lbl_Ambiente2->setObjectName(QStringLiteral("lbl_Ambiente2"));
    lblStatus2 = new QLabel(status);
    lblStatus2->setObjectName(QStringLiteral("lblStatus2"));
    MemoRetornoWSObs = new QPlainTextEdit(status);
    MemoRetornoWSObs->setObjectName(QStringLiteral("MemoRetornoWSObs"));
    MemoRetornoWSObs->setReadOnly(true);
    sv->addWidget(lbl_Ambiente2);
    sv->addWidget(lblStatus2);
    sv->addWidget(MemoRetornoWSObs, 1);
    paginas->addTab(status, QStringLiteral("Status"));

    Handlers::connect(bbDANFE, &QPushButton::clicked, this, [this] { bbDANFEClick(); });
    Handlers::connect(bbEnviarEmail, &QPushButton::clicked, this, [this] { bbEnviarEmailClick(); });
    Handlers::connect(bbCancelarNFe, &QPushButton::clicked, this, [this] { bbCancelarNFeClick(); });
    Handlers::connect(bbFechar, &QPushButton::clicked, this, [this] { bbFecharClick(); });
}

void TfProgresso_NFe_NFCe_Vinco::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The zero timer defers FormActivate until control is back in the event loop. Called directly,
    // the long operation would run inside the show event, before the window had a chance to be
    // painted.
    QTimer::singleShot(0, this, [this] { Handlers::run([this] { FormActivate(); }); });
}

void TfProgresso_NFe_NFCe_Vinco::closeEvent(QCloseEvent *event)
{
    LiberarMemoria();
    // The key in the edit field is copied back here as well as in bbFecharClick, so closing by the
    // title bar also leaves it in sChaveAcessoNFe for the caller.
    sChaveAcessoNFe = EditChave->text();
    QDialog::closeEvent(event);
}

void TfProgresso_NFe_NFCe_Vinco::bbFecharClick()
{
    sChaveAcessoNFe = EditChave->text();
    close();
}

void TfProgresso_NFe_NFCe_Vinco::pausa(int ms)
{
    // Aguardar is an optional hook that does the actual waiting. When it is empty there is no
    // delay and only the event processing below remains.
    if (Aguardar)
        Aguardar(ms);
    // Lets labels and icons repaint while an operation holds the main thread. Queued user input is
    // delivered too, so other handlers may run before a caller of pausa continues.
    QCoreApplication::processEvents();
}

void TfProgresso_NFe_NFCe_Vinco::DescricaoRetornoSEFAZ(int codigo, const QString &motivo)
{
    QString descricao = TextoStatusSEFAZ(codigo, motivo);
    // A code with no known text still produces a readable line: if the lookup returned nothing for
    // 999, the label would read "NFe Status: Status (999)-Desconhecido."
    if (descricao.isEmpty())
        descricao = QStringLiteral("Status (") + QString::number(codigo)
            + QStringLiteral(")-Desconhecido.");
    lbl_RespostaSEFAZ->setText(QStringLiteral("NFe Status: ") + descricao);
    lbl_RespostaSEFAZ->show();
    lblStatus2->setText(descricao);
    img_Resposta->show();
}

void TfProgresso_NFe_NFCe_Vinco::MostrarModelo()
{
    // The two pictures are tested separately, so a model that is neither NF-e nor NFC-e shows
    // none.
    ImageNFe->setVisible(Tipo_Geracao_NF == obNFe_v);
    ImageNFCe->setVisible(Tipo_Geracao_NF == obNFCe_v);
    pausa(300);
    repaint();
}

bool TfProgresso_NFe_NFCe_Vinco::ValidarConfiguracao()
{
    // Runs through all the checks instead of stopping at the first failure, so the user gets one
    // warning for each wrong setting. The result is true only if none of them called falha.
    const auto r = TConfiguracao_NFe_NFCe::GetInstance()->atual();
    bool ok = true;
    auto falha = [&](const QString &texto) {
        Messages::bringApplicationToFront();
        Messages::warning(texto);
        ok = false;
    };
    // Each missing setting says where it is set.
    const QString naEmpresa = QStringLiteral("em ")
        + TConfiguracao_NFe_NFCe::TelaDaEmpresa(QStringLiteral("Configura Dados NF-e"))
        + QLatin1Char('.');
    // Only formats 1 and 2 are accepted; an unset value of 0 is reported. The two checks below use
    // inclusive ranges, 1 to 4 for the process and 1 to 7 for the emission type.
    if (r->Formato_Impressao_Danfe != 1 && r->Formato_Impressao_Danfe != 2)
        falha(QStringLiteral("Atenção...\rAntes é necessário cadastrar o Tipo de Impressão NFe.\r"
                             "Escolha o \"Formato DANFE\" da empresa ")
              + naEmpresa);
    if (r->Processo_Emissao < 1 || r->Processo_Emissao > 4)
        falha(QStringLiteral("Atenção...\rAntes é necessário cadastrar a Finalidade da NFe.\r"
                             "Escolha o \"Processo de Emissão\" da empresa ")
              + naEmpresa);
    // This value is a member of the window and not part of the stored configuration, which is why
    // the message names no settings screen.
    if (iTipoEmissao < 1 || iTipoEmissao > 7)
        falha(QStringLiteral("Atenção...\rAntes é necessário cadastrar o Tipo de Emissão da NFe."));
    return ok;
}

bool TfProgresso_NFe_NFCe_Vinco::temConexao()
{
    // The address to probe can be replaced in ConfigCaminhos.ini; a missing or blank entry falls
    // back to the public NF-e portal.
    QString endereco = IniFile::read(ProgramFolder::path() + QStringLiteral("ConfigCaminhos.ini"),
                                     QStringLiteral("Internet"), QStringLiteral("TesteConexao"));
    if (endereco.trimmed().isEmpty())
        endereco = QStringLiteral("https://www.nfe.fazenda.gov.br");
    if (VerificaConexaoInternet(endereco))
        return true;
    Messages::bringApplicationToFront();
    Messages::warning(QStringLiteral("Sem conexão com a Internet.\rGerar NFe em Contingência."));
    // The last argument of passo is the state of the step: calls in this file pass 0 while it
    // runs, 1 when it is done and 2 when it has failed. The three icons before it follow the same
    // order. On failure everything is shown here, so FormActivate can simply return.
    passo(lbl_assinar, QStringLiteral("Sem comunição com Web Service."), img_assinando,
          img_assinado, img_assinar_nao, 2);
    passo(lbl_RespostaSEFAZ, QStringLiteral("Sem Internet."), img_Resposta, img_resposta_ok,
          img_resposta_nao, 2);
    pausa(1000);
    JvGIFAnimatorProgresso->stop();
    return false;
}

void TfProgresso_NFe_NFCe_Vinco::FormActivate()
{
    if (!bExecutar_OnActivate_Form)
        return;
    // Cleared before any work starts, because MostrarModelo below processes events and another
    // queued activation could run in the meantime. That one finds the flag false and leaves.
    bExecutar_OnActivate_Form = false;
    MostrarModelo();
    const auto r = TConfiguracao_NFe_NFCe::GetInstance()->atual();
    // 1 is production and any other value is treated as homologation. ConfigurarIntegrador uses
    // the same rule when it passes the environment on, so the label and the real target agree.
    const QString ambiente = r->WebService_AMBIENTE == 1 ? QStringLiteral("Ambiente de Produção")
                                                         : QStringLiteral("Ambiente de Homologação");
    lbl_Ambiente->setText(ambiente);
    lbl_Ambiente2->setText(ambiente);
    lblStatus->clear();
    lblStatus2->clear();
    lbl_Status_Servico->setText(QStringLiteral("Status: "));
    paginas->setCurrentIndex(0);
    bbDANFE->setEnabled(false);
    bbEnviarEmail->setEnabled(false);
    bbCancelarNFe->setEnabled(false);

    if (!ValidarConfiguracao()) {
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Operação abortada.\rAntes faça as configurações necessárias."));
        close();
        return;
    }
    // A reprint opens a PDF that is already stored, so it leaves before the connection test and
    // works offline. It must stay after ValidarConfiguracao, which applies to this operation too.
    if (NFe_Executar == obImprimirDANFE_v) {
        PrepararReimpressaoDANFE();
        return;
    }
    JvGIFAnimatorProgresso->start();
    if (!temConexao())
        return;
    switch (NFe_Executar) {
    case obTransmitir_v: AutorizarIntegrador(); break;
    case obCancelaNFe_v: PrepararCancelamentoIntegrador(); break;
    case obPreVisualizar_v: PreVisualizarIntegrador(); break;
    case obVerificarNFe: VerificarIntegrador(); break;
    case obCartaCorrecaoNFe_v: CartaDeCorrecaoIntegrador(); break;
    // Already handled by the early return above; the case is here only to complete the switch.
    case obImprimirDANFE_v: break;
    }
}

bool TfProgresso_NFe_NFCe_Vinco::exigirIntegrador()
{
    // The integrator is created on first use and then kept by the window, so later operations
    // reuse it. The second test avoids calling an empty std::function, which would throw an
    // exception of its own.
    if (!m_integrador && CriarIntegrador)
        m_integrador = CriarIntegrador();
    if (m_integrador)
        return true;
    // The integrator is a Windows component of another maker: none is installed here.
    throw Error(QStringLiteral("O integrador fiscal não está instalado neste computador.\rPara "
                               "emitir pelo próprio sistema, escolha \"Padrão Tuca\" em \"Emitir "
                               "NF-e\", em Configurações, \"Parâmetros Gerais\", aba \"Cadastro "
                               "de Notas (E/S)\"."));
}

// Returns the folder with a closing slash, so callers append names directly. With "/xml" as the
// configured path, an NFC-e gives "/xml/NFCe/" and everything else "/xml/NFe/".
QString TfProgresso_NFe_NFCe_Vinco::pastaModelo() const
{
    return TConfiguracao_NFe_NFCe::GetInstance()->atual()->Caminho_Salvar_XML
        + (Tipo_Geracao_NF == obNFCe_v ? QStringLiteral("/NFCe/") : QStringLiteral("/NFe/"));
}

// Prepares the integrator for one operation and has to run before any document is handed to it. It
// returns false when a setting is invalid and throws when no integrator can be created; both
// callers run it inside a try block.
bool TfProgresso_NFe_NFCe_Vinco::ConfigurarIntegrador()
{
    exigirIntegrador();
    const auto r = TConfiguracao_NFe_NFCe::GetInstance()->atual();
    INFeIntegrator &i = *m_integrador;
    i.NaoExibeBarraDeCargaDasDLLs = true;
    i.Contingencia = false;
    i.Throwable = true;
    i.CacheFolder = ProgramFolder::path();
    i.DebugLog = true;
    i.IdKeyEmpresa = r->IDKeyEmpresa;
    pausa(200);
    i.Start();

    QString idKey;
    const QString ini = ProgramFolder::path() + QStringLiteral("ConfigCaminhos.ini");
    // Chooses the system key, and the order of the tests matters: NFC-e wins over the module. For
    // example, a coupon sale that is not NFC-e, with bSAT set and obCancelaNFe_v requested, takes
    // ID_KEY_SAT_CANCEL from the ini file; with bSAT unset it takes IdKeySistemaNFE. Modules other
    // than the two tested end in the last branch, which separates only the outgoing correction
    // letter from the rest.
    if (Tipo_Geracao_NF == obNFCe_v)
        idKey = r->IdKeySistemaNFCE;
    else if (Modulo_Emissao_Sistema == mVendaCupom_v)
        idKey = !bSAT ? r->IdKeySistemaNFE
            : NFe_Executar == obCancelaNFe_v
                  ? IniFile::read(ini, QStringLiteral("SAT"), QStringLiteral("ID_KEY_SAT_CANCEL"))
                  : IniFile::read(ini, QStringLiteral("SAT"), QStringLiteral("ID_KEY_EMPRESA"));
    else if (Modulo_Emissao_Sistema == mNotaSaida_v)
        idKey = r->IdKeySistemaNFESaida;
    else
        idKey = Tipo_Operacao_NF == obCCe_Saida_V ? r->IdKeySistemaCCe_Saida : r->IdKeySistemaCCe;
    i.SetIdKeySistema(idKey);

    // Settings are tested again because a cancellation reaches this point on a button click, some
    // time after FormActivate made its own check.
    if (!ValidarConfiguracao())
        return false;
    pausa(200);
    i.SetEnvironment(r->WebService_AMBIENTE == 1 ? 1 : 2, r->Formato_Impressao_Danfe,
                     r->Processo_Emissao, iTipoEmissao);
    // Emission type 1 is the normal case. After the range check above, 2 to 7 remain, and these
    // need the local date and time of entry and a reason for the contingency.
    if (iTipoEmissao > 1) {
        i.Valor_dhCont = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        i.Valor_xJust = QStringLiteral("Entrada em contingencia por instabilidade do Sefaz");
    }
    pausa(200);
    i.SetTipoNota(Tipo_Operacao_NF == obSaida_v ? 1 : 0);
    const QString base = pastaModelo();
    // mkpath creates missing parent folders and accepts existing ones, so this can run for every
    // operation.
    for (const char *sub : {"Autorizada", "Cancelada", "Inutilizada"})
        QDir().mkpath(base + QString::fromLatin1(sub));
    i.EnderecoAutorizada = base + QStringLiteral("Autorizada");
    i.EnderecoCancelada = base + QStringLiteral("Cancelada");
    i.EnderecoInutilizada = base + QStringLiteral("Inutilizada");
    i.PrintToDefaultPrinter = false;
    i.SetNumeroCopias(1);
    pausa(200);
    if (bSAT)
        i.ConsultarSAT();
    return true;
}

// Clears the parameters before adding the identifier, since the same integrator serves several
// operations and an earlier document would otherwise stay in its list. It uses m_integrador
// unchecked, so ConfigurarIntegrador must have succeeded first.
void TfProgresso_NFe_NFCe_Vinco::InformarDocumentoIntegrador(const QString &identificador)
{
    pausa(200);
    m_integrador->ClearParams();
    pausa(200);
    m_integrador->AddParams(identificador);
}

// On true, the integrator exists, is configured and holds the current document, which is what
// Autorizar, Verificar and Visualizar depend on. Errors are reported here and become false, so
// callers only mark the step as failed.
bool TfProgresso_NFe_NFCe_Vinco::ValidarIntegrador()
{
    try {
        if (!ConfigurarIntegrador())
            return false;
        InformarDocumentoIntegrador(sID_NumeroNF_Vinco);
        // Prevalidation is left out for SAT, where success means only that the configuration and
        // the parameters went through.
        if (!bSAT)
            m_integrador->PreValidar();
        return true;
    } catch (const std::exception &e) {
        const QString texto = QString::fromUtf8(e.what());
        Messages::bringApplicationToFront();
        Messages::error(texto.contains(kSchema, Qt::CaseInsensitive)
                            ? QStringLiteral("Erro XML: \r\n") + texto
                            : QStringLiteral("Mensagem: ") + texto);
        return false;
    }
}

void TfProgresso_NFe_NFCe_Vinco::abrirPdf(const QString &caminho)
{
    // Only a stored document of this issuer is opened: its name is a key under the folder.
    const QString pasta = QDir::cleanPath(
        TConfiguracao_NFe_NFCe::GetInstance()->atual()->Caminho_Salvar_XML);
    const QString limpo = QDir::cleanPath(caminho);
    const QString nome = QFileInfo(limpo).fileName();
    // The key is the part of the file name before the first hyphen: "<44 digits>-procNFe.pdf"
    // passes, while "-procNFe.pdf", built from an empty key, gives an empty text and is ignored.
    const QString chave = nome.section(QLatin1Char('-'), 0, 0);
    // Both paths were normalised first, so ".." segments cannot defeat the prefix test. The added
    // slash keeps a sibling apart: with "/xml" as the folder, "/xml2/a.pdf" does not match.
    if (!ehSomenteDigitos(chave, 44) || !limpo.startsWith(pasta + QLatin1Char('/')))
        return;
    if (AbrirArquivo)
        AbrirArquivo(limpo);
}

// Runs the whole sequence of validating, sending and showing the answer. With verificar set, the
// integrator is asked for the state of the document instead of an authorisation, and the answer is
// handled in the same way.
void TfProgresso_NFe_NFCe_Vinco::AutorizarIntegrador(bool verificar)
{
    const bool nfce = Tipo_Geracao_NF == obNFCe_v;
    const QString doc = nfce ? QStringLiteral("NFC-e") : QStringLiteral("NF-e");
    MostrarModelo();
    JvGIFAnimatorProgresso->start();
    try {
        passo(lbl_validar, QStringLiteral("Validando ") + doc + QStringLiteral("..."),
              img_validando, img_validado, img_validando_nao, 0);
        pausa(200);
        const bool valido = ValidarIntegrador();
        pausa(200);
        if (!valido) {
            passo(lbl_validar, QStringLiteral("Problemas na validação dos \"Dados\"."),
                  img_validando, img_validado, img_validando_nao, 2);
            JvGIFAnimatorProgresso->stop();
            return;
        }
        passo(lbl_validar, doc + QStringLiteral(" Validada."), img_validando, img_validado,
              img_validando_nao, 1);
        pausa(200);
        // Signing is display only here: both marks are set before the integrator is called below,
        // and no separate signing call is made.
        passo(lbl_assinar, QStringLiteral("Assiando ") + doc + QStringLiteral("..."),
              img_assinando, img_assinado, img_assinar_nao, 0);
        passo(lbl_assinar, doc + QStringLiteral(" Assinada."), img_assinando, img_assinado,
              img_assinar_nao, 1);
        passo(lbl_transmitir, QStringLiteral("Transmitindo ") + doc + QStringLiteral("..."),
              img_transmitindo, img_transmitido, img_transmitir_nao, 0);
        passo(lbl_RespostaSEFAZ, QStringLiteral("Aguardando Resposta SEFAZ..."), img_Resposta,
              img_resposta_ok, img_resposta_nao, 0);
        pausa(200);

        const TRetornoAutorizar ret = verificar ? m_integrador->Verificar()
                                                : m_integrador->Autorizar();
        // Tested before the status code, so that a schema error is shown with its full text and
        // not as an ordinary refusal.
        if (ret.Erro.contains(kSchema, Qt::CaseInsensitive)) {
            passo(lbl_transmitir, QStringLiteral("Problemas ao Transmitir (Schema XML)."),
                  img_transmitindo, img_transmitido, img_transmitir_nao, 2);
            passo(lbl_RespostaSEFAZ, QStringLiteral("Problemas ") + doc + QLatin1Char('.'),
                  img_Resposta, img_resposta_ok, img_resposta_nao, 2);
            bProcesso_Geracao_OK = false;
            JvGIFAnimatorProgresso->stop();
            Messages::bringApplicationToFront();
            Messages::error(QStringLiteral("Erro XML: \r\n") + ret.Erro);
            return;
        }
        // 150 is an authorisation too (given after the deadline).
        const bool autorizado = ret.cStat == 100 || ret.cStat == 150
            || ret.SatCodigoRetorno == QLatin1String("06000");
        // A refusal keeps the window open and copies every field of the return to the second page,
        // whose tab bar is then shown. The members with the status, protocol and key are not
        // updated on this path.
        if (!autorizado) {
            bProcesso_Geracao_OK = false;
            passo(lbl_transmitir, QStringLiteral("Problemas ao Transmitir."), img_transmitindo,
                  img_transmitido, img_transmitir_nao, 2);
            passo(lbl_RespostaSEFAZ, QStringLiteral("Problemas ") + doc + QStringLiteral(". :")
                                         + ret.xMotivo,
                  img_Resposta, img_resposta_ok, img_resposta_nao, 2);
            JvGIFAnimatorProgresso->stop();
            Messages::bringApplicationToFront();
            Messages::error(QStringLiteral("Mensagem: ") + ret.xMotivo);
            MemoRetornoWSObs->clear();
            MemoRetornoWSObs->appendPlainText(QStringLiteral("Código Retorno: ")
                                              + QString::number(ret.cStat));
            MemoRetornoWSObs->appendPlainText(QStringLiteral("Protocolo: ") + ret.Protocolo);
            MemoRetornoWSObs->appendPlainText(QStringLiteral("Motivo: ") + ret.xMotivo);
            MemoRetornoWSObs->appendPlainText(QStringLiteral("Mensagem: ") + ret.Mensagem);
            MemoRetornoWSObs->appendPlainText(QStringLiteral("Mensagem Código: ")
                                              + ret.MensagemCodigo);
            MemoRetornoWSObs->appendPlainText(QStringLiteral("Erro: ") + ret.Erro);
            paginas->tabBar()->show();
            return;
        }
        bProcesso_Geracao_OK = true;
        passo(lbl_transmitir, doc + QStringLiteral(" Transmitida."), img_transmitindo,
              img_transmitido, img_transmitir_nao, 1);
        // The label is given its own current text so that only the state of the step changes;
        // DescricaoRetornoSEFAZ writes the final text just after.
        passo(lbl_RespostaSEFAZ, lbl_RespostaSEFAZ->text(), img_Resposta, img_resposta_ok,
              img_resposta_nao, 1);
        // A SAT success is recognised by its own return code, "06000", so cStat need not be 100.
        // Storing 100 lets readers of WS_cStat test one value for both kinds of document.
        WS_cStat = bSAT ? 100 : ret.cStat;
        DescricaoRetornoSEFAZ(WS_cStat, ret.xMotivo);
        sRespostaSEFAZ = ret.xMotivo;
        sWS_Protocolo = ret.Protocolo;
        EditChave->setText(bSAT ? ret.ChaveSAT : ret.ChaveAcesso);
        sChaveAcessoNFe = EditChave->text();
        const QString r = TConfiguracao_NFe_NFCe::GetInstance()->atual()->Caminho_Salvar_XML;
        // SAT files go under the NF-e folder with their own suffix; other documents follow
        // pastaModelo. bbDANFEClick rebuilds the PDF path from the key by the same rules, so a
        // change here must be repeated there.
        if (bSAT) {
            const QString chave = chave44(ret.ChaveSAT);
            sNomeCaminhoArquivoXML = r + QStringLiteral("/NFe/Autorizada/") + chave
                + QStringLiteral("-procSAT.xml");
            sNomeCaminhoArquivoPDF = r + QStringLiteral("/NFe/Autorizada/") + chave
                + QStringLiteral("-procSAT.pdf");
        } else {
            const QString chave = chave44(ret.ChaveAcesso);
            sNomeCaminhoArquivoXML = pastaModelo() + QStringLiteral("Autorizada/") + chave
                + QStringLiteral("-procNFe.xml");
            sNomeCaminhoArquivoPDF = pastaModelo() + QStringLiteral("Autorizada/") + chave
                + QStringLiteral("-procNFe.pdf");
        }
        JvGIFAnimatorProgresso->stop();
        passo(lbl_ok, doc + QStringLiteral(" gerada com sucesso!!!"), nullptr, img_ok,
              img_ok_nao, 1);
        bbDANFE->show();
        bbDANFE->setEnabled(true);
        EditChave->show();
        lbl_ChaveAcesso->show();
        bbEnviarEmail->setEnabled(true);
        bbCancelarNFe->setEnabled(false);
        pausa(700);
        abrirPdf(sNomeCaminhoArquivoPDF);
        // The document is already authorised at this point, so a failed e-mail is only reported
        // and bProcesso_Geracao_OK stays true.
        if (!ret.ErroEmail.isEmpty()) {
            Messages::bringApplicationToFront();
            Messages::error(QStringLiteral("Erro no email:") + ret.ErroEmail);
        }
    } catch (const std::exception &e) {
        bProcesso_Geracao_OK = false;
        passo(lbl_transmitir, QStringLiteral("Problemas ao Transmitir/Autorizar."),
              img_transmitindo, img_transmitido, img_transmitir_nao, 2);
        passo(lbl_RespostaSEFAZ, QStringLiteral("Problemas ") + doc + QLatin1Char('.'),
              img_Resposta, img_resposta_ok, img_resposta_nao, 2);
        JvGIFAnimatorProgresso->stop();
        Messages::bringApplicationToFront();
        Messages::error(QStringLiteral("Mensagem: ") + QString::fromUtf8(e.what()));
    }
}

// Shares the validation step with AutorizarIntegrador but ends at Visualizar: neither Autorizar
// nor Verificar is called, and no key, protocol or file path is stored.
void TfProgresso_NFe_NFCe_Vinco::PreVisualizarIntegrador()
{
    const QString doc = Tipo_Geracao_NF == obNFCe_v ? QStringLiteral("NFC-e") : QStringLiteral("NF-e");
    MostrarModelo();
    JvGIFAnimatorProgresso->start();
    try {
        passo(lbl_validar, QStringLiteral("Validando ") + doc + QStringLiteral("..."),
              img_validando, img_validado, img_validando_nao, 0);
        if (!ValidarIntegrador()) {
            passo(lbl_validar, QStringLiteral("Problemas na validação dos \"Dados\"."),
                  img_validando, img_validado, img_validando_nao, 2);
            JvGIFAnimatorProgresso->stop();
            return;
        }
        passo(lbl_validar, doc + QStringLiteral(" Validada."), img_validando, img_validado,
              img_validando_nao, 1);
        m_integrador->Visualizar();
        // The preview was made: the caller keeps the number it drew for it.
        bProcesso_Geracao_OK = true;
        JvGIFAnimatorProgresso->stop();
    } catch (const std::exception &e) {
        passo(lbl_transmitir, QStringLiteral("Problemas ao Transmitir/Autorizar."),
              img_transmitindo, img_transmitido, img_transmitir_nao, 2);
        JvGIFAnimatorProgresso->stop();
        Messages::bringApplicationToFront();
        Messages::error(QStringLiteral("Mensagem: ") + QString::fromUtf8(e.what()));
    }
}

// Only sets the screen up for a cancellation; nothing is sent until bbCancelarNFeClick accepts the
// justification. The key shown comes from sChaveAcessoNFe, which the caller must have filled in.
void TfProgresso_NFe_NFCe_Vinco::PrepararCancelamentoIntegrador()
{
    repaint();
    if (!temConexao()) {
        bbDANFE->setEnabled(false);
        bbEnviarEmail->setEnabled(false);
        bbCancelarNFe->setEnabled(false);
        return;
    }
    JvGIFAnimatorProgresso->stop();
    Label2->setText(QStringLiteral("Justificativa para o Cancelamento : ( descrever no minimo 15 "
                                   "caracteres )"));
    pDadosCancelamento->show();
    EditJustificativa->setFocus();
    lbl_validar->setText(QStringLiteral("       Cancelamento"));
    lbl_validar->show();
    EditChave->setText(sChaveAcessoNFe);
    EditChave->show();
    lbl_ChaveAcesso->show();
    lblStatus->clear();
    bbDANFE->setEnabled(false);
    bbEnviarEmail->setEnabled(false);
    bbCancelarNFe->setEnabled(true);
}

void TfProgresso_NFe_NFCe_Vinco::bbCancelarNFeClick()
{
    const QString just = EditJustificativa->text().trimmed();
    // The length is counted after trimming, so 12 letters followed by 5 spaces count as 12 and are
    // refused, while exactly 15 characters pass. The empty case is kept apart only to give a
    // different message.
    if (just.isEmpty() || just.size() < 15) {
        Messages::bringApplicationToFront();
        Messages::warning(just.isEmpty()
                              ? QStringLiteral("Atenção...\rÉ necessário informar uma "
                                               "justificativa para o Cancelamento da NF-e")
                              : QStringLiteral("Atenção...\rÉ necessário informar no minimo 15 "
                                               "caracteres na justificativa."));
        EditJustificativa->setFocus();
        return;
    }
    CancelarPorEventoIntegrador();
}

void TfProgresso_NFe_NFCe_Vinco::CancelarPorEventoIntegrador()
{
    eventoIntegrador(false);
}

void TfProgresso_NFe_NFCe_Vinco::CartaDeCorrecaoIntegrador()
{
    eventoIntegrador(true);
}

// Common path for the two events, cancellation and correction letter; carta selects the
// parameters, the call, the accepted codes and the texts. Unlike authorisation it configures the
// integrator directly, without PreValidar.
void TfProgresso_NFe_NFCe_Vinco::eventoIntegrador(bool carta)
{
    const QString falhaTexto = carta
        ? QStringLiteral("Não foi possível enviar a Carta de Correção da NF-e")
        : QStringLiteral("Não foi possível cancelar a NF-e");
    JvGIFAnimatorProgresso->start();
    passo(lbl_RespostaSEFAZ, QStringLiteral("Aguardando Resposta SEFAZ..."), img_Resposta,
          img_resposta_ok, img_resposta_nao, 0);
    pausa(200);
    // The lambda reads the members when it is called, not here, so each path below must store or
    // clear them before building the message.
    auto mensagemRecusa = [this] {
        return QStringLiteral("Resposta SEFAZ:") + sRespostaSEFAZ + QStringLiteral("\r")
            + QStringLiteral("Retorno cStat:") + QString::number(WS_cStat) + QStringLiteral("\r")
            + QStringLiteral("Retorno sWS_Protocolo:") + sWS_Protocolo;
    };
    try {
        if (!ConfigurarIntegrador())
            return;
        InformarDocumentoIntegrador(sID_NumeroNF_Vinco);
        // The letter needs a second parameter, added after the document identifier. It has to
        // follow InformarDocumentoIntegrador, which empties the list.
        if (carta)
            m_integrador->AddParams(nIDCarta);
        const TRetornoEvento ret = carta ? m_integrador->CartaDeCorrecao()
                                         : m_integrador->CancelarPorEvento(EditJustificativa->text());
        if (ret.Erro.contains(kSchema, Qt::CaseInsensitive)) {
            bProcesso_Geracao_OK = false;
            JvGIFAnimatorProgresso->stop();
            passo(lbl_RespostaSEFAZ, QStringLiteral("Erro XML."), img_Resposta, img_resposta_ok,
                  img_resposta_nao, 2);
            Messages::bringApplicationToFront();
            Messages::error(QStringLiteral("Erro XML: \r\n") + ret.Erro);
            return;
        }
        // Events return the status as text. It is compared as trimmed text, while the numeric copy
        // for WS_cStat becomes 0 if the text is not a number.
        const QString codigo = ret.cStat.trimmed();
        WS_cStat = codigo.toInt();
        sRespostaSEFAZ = ret.xMotivo;
        sWS_Protocolo = ret.Protocolo;
        // The accepted codes differ by event: 135 is good for both, 136 and 128 only for a letter,
        // and 101 only for a cancellation. A cancellation answered with 136 therefore takes the
        // refusal branch.
        const bool aceito = carta ? (codigo == QLatin1String("135") || codigo == QLatin1String("136")
                                     || codigo == QLatin1String("128"))
                                  : (codigo == QLatin1String("101") || codigo == QLatin1String("135"));
        JvGIFAnimatorProgresso->stop();
        if (aceito) {
            bProcesso_Geracao_OK = true;
            passo(lbl_ok, carta ? QStringLiteral("Carta de correção enviada com sucesso!!!")
                                : QStringLiteral("NF-e cancelada com sucesso!!!"),
                  nullptr, img_ok, img_ok_nao, 1);
            bbCancelarNFe->setEnabled(false);
            DescricaoRetornoSEFAZ(WS_cStat);
            if (!carta)
                sNomeCaminhoArquivoXML = TConfiguracao_NFe_NFCe::GetInstance()->atual()->Caminho_Salvar_XML
                    + QStringLiteral("/NFe/Cancelada/") + chave44(EditChave->text())
                    + QStringLiteral("_110111-procEventoNFe.xml");
            // Replaces the description that DescricaoRetornoSEFAZ has just put in this label with
            // the reason from the return; the description stays visible in lblStatus2 on the
            // second page.
            passo(lbl_RespostaSEFAZ, ret.xMotivo, img_Resposta, img_resposta_ok, img_resposta_nao, 1);
        } else {
            bProcesso_Geracao_OK = false;
            DescricaoRetornoSEFAZ(WS_cStat);
            passo(lbl_ok, falhaTexto, nullptr, img_ok, img_ok_nao, 2);
            // After a refused cancellation the button is enabled again so the user can retry. For
            // a letter it stays disabled, as this window was not opened to cancel.
            bbCancelarNFe->setEnabled(!carta);
            passo(lbl_RespostaSEFAZ, ret.xMotivo, img_Resposta, img_resposta_ok, img_resposta_nao, 2);
            Messages::bringApplicationToFront();
            Messages::error(mensagemRecusa());
        }
    } catch (const std::exception &e) {
        JvGIFAnimatorProgresso->stop();
        passo(lbl_RespostaSEFAZ, QStringLiteral("Erro...Exception."), img_Resposta, img_resposta_ok,
              img_resposta_nao, 2);
        bProcesso_Geracao_OK = false;
        // Cleared before mensagemRecusa is called, so the message shows cStat 0 and blank fields
        // instead of values left from an earlier attempt.
        WS_cStat = 0;
        sRespostaSEFAZ.clear();
        sWS_Protocolo.clear();
        passo(lbl_ok, falhaTexto, nullptr, img_ok, img_ok_nao, 2);
        bbCancelarNFe->setEnabled(!carta);
        Messages::bringApplicationToFront();
        Messages::error(mensagemRecusa() + QStringLiteral("\r") + QStringLiteral("Mensagem: ")
                        + QString::fromUtf8(e.what()));
    }
}

// Needs neither the integrator nor the network: it shows the key supplied in sChaveAcessoNFe and
// enables the button that opens the stored PDF. The service status panel is hidden because no
// service is contacted.
void TfProgresso_NFe_NFCe_Vinco::PrepararReimpressaoDANFE()
{
    JvGIFAnimatorProgresso->stop();
    PanelStatusWS->hide();
    MostrarModelo();
    lbl_validar->setText(QStringLiteral("Reimpressão do DANFE"));
    lbl_validar->show();
    EditChave->setText(sChaveAcessoNFe);
    EditChave->show();
    lbl_ChaveAcesso->show();
    lblStatus->clear();
    bbDANFE->show();
    bbDANFE->setEnabled(true);
    bbEnviarEmail->show();
    bbEnviarEmail->setEnabled(true);
    bbCancelarNFe->setEnabled(false);
}

void TfProgresso_NFe_NFCe_Vinco::bbDANFEClick()
{
    const QString r = TConfiguracao_NFe_NFCe::GetInstance()->atual()->Caminho_Salvar_XML;
    const QString chave = EditChave->text().trimmed();
    // Without a usable key no path can be built, so the click does nothing. The file is found by
    // its name alone; no record of an earlier authorisation in this window is needed, which is
    // what makes a reprint possible.
    if (chave44(chave).isEmpty())
        return;
    if (bSAT)
        abrirPdf(r + QStringLiteral("/NFe/Autorizada/") + chave44(chave) + QStringLiteral("-procSAT.pdf"));
    else
        abrirPdf(pastaModelo() + QStringLiteral("Autorizada/") + chave44(chave)
                 + QStringLiteral("-procNFe.pdf"));
}

void TfProgresso_NFe_NFCe_Vinco::bbEnviarEmailClick()
{
    Messages::information(QStringLiteral("A ser desenvolvido..."));
}
