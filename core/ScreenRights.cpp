#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "data/ClientSession.h"
#include "data/DMClient.h"
#include "data/LoggedUser.h"
#include "platform/Exceptions.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QAction>
#include <QDateTime>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <map>

namespace ScreenRights {

namespace {

// The action a window opened with: the rights of the windows it opens in turn.
constexpr const char *kAcaoDosDireitos = "AcaoDosDireitos";

std::map<QString, Regra> &regras()
{
    static std::map<QString, Regra> todas;
    return todas;
}

std::map<QString, std::vector<Escrita>> &escritas()
{
    static std::map<QString, std::vector<Escrita>> todas;
    return todas;
}

// The action whose rights the window works under: the one it opened with, else its class's.
QString acaoDosDireitos(const QWidget *tela)
{
    const QVariant aberta = tela->property(kAcaoDosDireitos);
    return aberta.isValid() ? aberta.toString()
                            : acaoDaTela(tela->metaObject(),
                                         tela->property("NameMenuAction").toString());
}

const Escrita &passoDeclarado(const std::vector<Escrita> *passos, const QString &controle,
                              const QString &dono)
{
    if (passos) {
        for (const Escrita &e : *passos) {
            if (e.controle == controle)
                return e;
        }
    }
    // A step that writes without saying what right it needs writes nothing.
    throw Error(QStringLiteral("Atenção... A operação \"%1\" de \"%2\" não declara o direito "
                               "de que precisa e não foi executada.")
                    .arg(controle.isEmpty() ? dono : controle, dono));
}

void exigirPasso(const Escrita &passo, const QString &acao, const QWidget *tela)
{
    // A right of its own (a password) is asked by the step itself.
    if (!passo.direitoProprio.isEmpty())
        return;
    const Operacao operacao =
        passo.operacao == Operacao::Alterar && tela && registroEmInclusao
                && registroEmInclusao(tela)
            ? Operacao::Incluir
            : passo.operacao;
    exigir(niveis(acao), operacao, acao, tela);
    if (!passo.cadastro.isEmpty())
        exigirDoCadastro(passo.cadastro, operacao);
}

const Regra *regraDa(const QMetaObject *classe)
{
    for (const QMetaObject *m = classe; m; m = m->superClass()) {
        const auto it = regras().find(QString::fromLatin1(m->className()));
        if (it != regras().end())
            return &it->second;
    }
    return nullptr;
}

const QObject *comDireitos(const QObject *o)
{
    for (; o; o = o->parent()) {
        if (o->property(kAcaoDosDireitos).isValid())
            return o;
    }
    return nullptr;
}

// The window the given one was opened from: the nearest it lies in that opened with rights. One
// made with no parent (the preview of a printing component, which knows no screen) lies over
// the window the user works in; and a window that holds pages (the main window) has no rights of
// its own: the page where its focus is, the one the user works in, opened it.
const QObject *abridorDe(const QWidget *janela)
{
    const QObject *inicio = janela->parent();
    if (!inicio) {
        inicio = QApplication::activeModalWidget();
        if (!inicio || inicio == janela)
            inicio = QApplication::activeWindow();
        if (inicio == janela)
            return nullptr;
    }
    if (const QObject *abridor = comDireitos(inicio))
        return abridor;
    const auto *widget = qobject_cast<const QWidget *>(inicio);
    const QWidget *foco = widget ? widget->window()->focusWidget() : nullptr;
    if (!foco || foco == janela || janela->isAncestorOf(foco))
        return nullptr;
    return comDireitos(foco);
}

// The report preview is the platform's: the rule that every preview prints with its opener's
// right to print is set here, with the check it asks as it opens.
const bool regraDaVisualizacao = [] {
    ReportPreview::setOpeningRule([](ReportPreview *preview) {
        Abertura abertura;
        return abertura.permitida(preview, QString());
    });
    return declarar("ReportPreview", Regra{QString(), Operacao::Imprimir});
}();

} // namespace

Direitos doCadastro(const QString &cadastro, Operacao operacao)
{
    Direitos d;
    const ScreenRegistry::Entry *entry = ScreenRegistry::find(cadastro);
    QStringList acoes = entry ? ScreenRegistry::actionsOf(entry->metaObject) : QStringList();
    // Named by its action: that action's rights alone (one of the actions of a screen the
    // ribbon opens several ways, the entry notas of the nota screen).
    if (acoes.isEmpty() && !ScreenRegistry::actionCaption(cadastro).isEmpty())
        acoes = {cadastro};
    const Operacao exigida = operacao == Operacao::Abrir ? Operacao::Consultar : operacao;
    // A registry the ribbon opens through several actions (a sale and an exchange) allows
    // whatever any of them allows.
    const auto serve = [exigida](const FormSession::Levels &n) {
        return permite(n, Operacao::Abrir) && permite(n, exigida);
    };
    for (const QString &acao : acoes) {
        const FormSession::Levels n = niveis(acao);
        if (d.acao.isEmpty() || (serve(n) && !serve(d.niveis))) {
            d.acao = acao;
            d.niveis = n;
        }
    }
    d.exigida = exigida;
    d.nome = nomeDaTela(d.acao, nullptr);
    if (d.nome.isEmpty())
        d.nome = cadastro;
    return d;
}

bool permiteNoCadastro(const QString &cadastro, Operacao operacao)
{
    const Direitos d = doCadastro(cadastro, operacao);
    return permite(d.niveis, Operacao::Abrir) && permite(d.niveis, d.exigida);
}

void exigirDoCadastro(const QString &cadastro, Operacao operacao)
{
    const Direitos d = doCadastro(cadastro, operacao);
    if (permite(d.niveis, Operacao::Abrir) && permite(d.niveis, d.exigida))
        return;
    // What was asked is named when it is denied; else the view it needs.
    const Operacao negada = permite(d.niveis, d.exigida) ? Operacao::Consultar : d.exigida;
    Messages::warning(textoRecusa(negada, d.nome));
    abortSilently();
}

bool declarar(const char *classe, const Regra &regra)
{
    regras()[QString::fromLatin1(classe)] = regra;
    return true;
}

std::map<QString, Regra> declaradas()
{
    return regras();
}

Direitos direitosDaJanela(QWidget *janela, const QString &dada, bool dePasso)
{
    Direitos d;
    const QMetaObject *classe = janela->metaObject();
    if (!dePasso && (!dada.isEmpty() || !ScreenRegistry::actionsOf(classe).isEmpty())) {
        d.acao = acaoDaTela(classe, dada);
        d.niveis = niveis(d.acao);
        d.nome = nomeDaTela(d.acao, janela);
    } else if (const Regra *regra = regraDa(classe); regra && !regra->cadastro.isEmpty()) {
        d = doCadastro(regra->cadastro, regra->operacao);
    } else if (const QObject *abridor = abridorDe(janela)) {
        // A step of its opener's work, ruled by the opener's rights.
        d.acao = abridor->property(kAcaoDosDireitos).toString();
        d.niveis = niveis(d.acao);
        d.exigida = regra ? regra->operacao : Operacao::Abrir;
        d.nome = nomeDaTela(d.acao, qobject_cast<const QWidget *>(abridor));
    } else {
        // Nothing grants it: no action of its own, no registry and no opener that has rights.
        d.niveis = niveis(QString());
        d.nome = nomeDaTela(QString(), janela);
    }
    janela->setProperty(kAcaoDosDireitos, d.acao);
    return d;
}

bool podeAbrir(const Direitos &d)
{
    const bool faz = permite(d.niveis, d.exigida);
    if (permite(d.niveis, Operacao::Abrir) && faz)
        return true;
    // A registry's data is refused as its view; otherwise what is missing is named.
    const Operacao negada =
        faz && d.exigida != Operacao::Consultar ? Operacao::Abrir : d.exigida;
    const QString texto = textoRecusa(negada, d.nome);
    // The application outlives the window, which its opener may free at once.
    QTimer::singleShot(0, qApp, [texto] { Messages::warning(texto); });
    return false;
}

bool Abertura::permitida(QWidget *janela, const QString &dada, bool dePasso)
{
    if (m_estado == Estado::NaoLida || m_estado == Estado::Lida) {
        bool abre = false;
        // A failure to read the rights opens nothing (the handler tells the failure).
        Handlers::run([&] {
            m_direitos = direitosDaJanela(janela, dada, dePasso);
            abre = podeAbrir(m_direitos);
        });
        m_estado = abre ? Estado::Permitida : Estado::Recusada;
    }
    return m_estado == Estado::Permitida;
}

const Direitos &Abertura::direitos(QWidget *janela, const QString &dada, bool dePasso)
{
    if (m_estado == Estado::NaoLida) {
        m_direitos = direitosDaJanela(janela, dada, dePasso);
        m_estado = Estado::Lida;
    }
    return m_direitos;
}

QString acaoDaTela(const QMetaObject *classe, const QString &dada)
{
    const QStringList acoes = ScreenRegistry::actionsOf(classe);
    if (acoes.isEmpty() || acoes.contains(dada))
        return dada;
    // Whoever opened it does not choose its rights: a screen of a ribbon action is that
    // action's screen.
    return acoes.first();
}

FormSession::Levels niveis(const QString &acao)
{
    return FormSession::permissions(acao);
}

bool permite(const FormSession::Levels &n, Operacao operacao)
{
    switch (operacao) {
    case Operacao::Abrir:
        return n.Permissao && n.Consultar;
    case Operacao::Consultar:
        return n.Consultar;
    case Operacao::Incluir:
        return n.Incluir;
    case Operacao::Alterar:
        return n.Alterar;
    case Operacao::Excluir:
        return n.Excluir;
    case Operacao::Imprimir:
    case Operacao::Exportar:
        // A file written from a list takes the data out as a print does.
        return n.Imprimir;
    }
    return false;
}

QString nomeDaTela(const QString &acao, const QWidget *tela)
{
    const QString legenda = ScreenRegistry::actionCaption(acao);
    if (!legenda.isEmpty())
        return legenda;
    // A command of the main window opens no screen: its button's caption.
    if (!acao.isEmpty() && FormSession::mainWindowActionsHook) {
        for (const QAction *a : FormSession::mainWindowActionsHook()) {
            if (a && a->objectName() == acao)
                return a->text();
        }
    }
    const QString titulo = tela ? tela->windowTitle().trimmed() : QString();
    return titulo.isEmpty() ? acao : titulo;
}

QString textoRecusa(Operacao operacao, const QString &nomeTela)
{
    QString negado;
    switch (operacao) {
    case Operacao::Abrir:
        negado = QStringLiteral("abrir a tela \"%1\"");
        break;
    case Operacao::Consultar:
        negado = QStringLiteral("visualizar os registros da tela \"%1\"");
        break;
    case Operacao::Incluir:
        negado = QStringLiteral("incluir registros na tela \"%1\"");
        break;
    case Operacao::Alterar:
        negado = QStringLiteral("alterar registros na tela \"%1\"");
        break;
    case Operacao::Excluir:
        negado = QStringLiteral("excluir registros na tela \"%1\"");
        break;
    case Operacao::Imprimir:
        negado = QStringLiteral("imprimir na tela \"%1\"");
        break;
    case Operacao::Exportar:
        negado = QStringLiteral("exportar os dados da tela \"%1\" (a exportação segue a "
                                "permissão de imprimir)");
        break;
    }
    return QStringLiteral("Atenção... O seu perfil de usuário não permite ") + negado.arg(nomeTela)
           + QStringLiteral(".\nSolicite a liberação ao administrador do sistema.");
}

void exigir(const FormSession::Levels &n, Operacao operacao, const QString &acao,
            const QWidget *tela)
{
    if (permite(n, operacao))
        return;
    Messages::warning(textoRecusa(operacao, nomeDaTela(acao, tela)));
    abortSilently();
}

void exigirNaTela(const QWidget *tela, Operacao operacao)
{
    if (!tela)
        return;
    const QString acao = acaoDosDireitos(tela);
    exigir(niveis(acao), operacao, acao, tela);
}

void manterDesabilitada(QAction *acao, std::function<bool()> permitido)
{
    auto segue = [acao, permitido = std::move(permitido)] {
        if (acao->isEnabled() && !permitido())
            acao->setEnabled(false);
    };
    QObject::connect(acao, &QAction::changed, acao, segue);
    segue();
}

bool declararEscritas(const char *classeOuAcao, std::vector<Escrita> passos)
{
    escritas()[QString::fromLatin1(classeOuAcao)] = std::move(passos);
    return true;
}

std::map<QString, std::vector<Escrita>> escritasDeclaradas()
{
    return escritas();
}

const std::vector<Escrita> *escritasDaClasse(const QMetaObject *classe)
{
    for (const QMetaObject *m = classe; m; m = m->superClass()) {
        const auto it = escritas().find(QString::fromLatin1(m->className()));
        if (it != escritas().end())
            return &it->second;
    }
    return nullptr;
}

void exigirEscrita(const QWidget *tela, const char *controle)
{
    const Escrita &passo = passoDeclarado(escritasDaClasse(tela->metaObject()),
                                          QString::fromLatin1(controle),
                                          nomeDaTela(acaoDosDireitos(tela), tela));
    exigirPasso(passo, acaoDosDireitos(tela), tela);
}

void exigirEscritaDaAcao(const QString &acao)
{
    const auto it = escritas().find(acao);
    if (it != escritas().end() && it->second.empty())
        return; // a command that writes nothing
    const Escrita &passo = passoDeclarado(it == escritas().end() ? nullptr : &it->second,
                                          QString(), nomeDaTela(acao, nullptr));
    exigirPasso(passo, acao, nullptr);
}

namespace {

void registrar(const Escrita &passo, const QString &nome, const QString &tabela,
               const QString &texto)
{
    // Without the program's data modules (a dialog shown on its own) there is no log.
    if (!DMClient)
        return;
    const QString letra = passo.operacao == Operacao::Incluir   ? QStringLiteral("I")
                          : passo.operacao == Operacao::Excluir ? QStringLiteral("D")
                                                                : QStringLiteral("U");
    clientSession().ExecutaSQLLog(FormSession::loggedUser().id, letra,
                                  texto + QStringLiteral(" (%1)").arg(nome),
                                  QDateTime::currentDateTime(), tabela);
}

} // namespace

void registrarEscrita(const QWidget *tela, const char *controle, const QString &tabela,
                      const QString &texto)
{
    const QString nome = nomeDaTela(acaoDosDireitos(tela), tela);
    registrar(passoDeclarado(escritasDaClasse(tela->metaObject()), QString::fromLatin1(controle),
                             nome),
              nome, tabela, texto);
}

void registrarEscritaDaAcao(const QString &acao, const QString &tabela, const QString &texto)
{
    const auto it = escritas().find(acao);
    const QString nome = nomeDaTela(acao, nullptr);
    registrar(passoDeclarado(it == escritas().end() ? nullptr : &it->second, QString(), nome),
              nome, tabela, texto);
}

bool verificadaPelaBase(const QWidget *tela)
{
    return tela
           && (tela->inherits("TfFormBase") || tela->inherits("TfFormBaseConsulta")
               || tela->inherits("TfFormBaseLancamentos")
               || tela->inherits("TfFormBaseParamRelatorio")
               || tela->inherits("TfFormBaseDialogo") || tela->inherits("TfBase")
               || tela->inherits("ReportPreview"));
}

} // namespace ScreenRights
