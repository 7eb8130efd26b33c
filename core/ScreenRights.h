#pragma once

#include "core/FormSession.h"

#include <QString>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class QAction;
class QWidget;
struct QMetaObject;

// What the logged-in user's profile allows on a window. A screen has the rights of its own
// ribbon action whichever way it is opened (the ribbon, a look-up's button, a double click,
// another screen), so no path around the ribbon opens more than the profile allows. A window
// no ribbon action opens has the rights of what it shows: the registry whose data it shows, or
// its opener's (the screen it was opened from and lies in) for the step of the opener's work it
// is; and one that nothing grants stays closed. The form bases (and the report preview) ask here
// when the window opens and before each operation, and refuse what the profile denies whatever
// triggered it (its button, its key, a call from another handler).
namespace ScreenRights {

enum class Operacao { Abrir, Consultar, Incluir, Alterar, Excluir, Imprimir, Exportar };

// What rules the windows of a class that no ribbon action opens, declared once beside the class
// (or here, for the platform's windows):
//
//     static const bool direitos = ScreenRights::declarar(
//         "TfAnaliseClienteCompleta", {QStringLiteral("TfCadClienteDizimista")});
//
// A class declares nothing when its windows are plain steps of their opener's work (a look-up
// that picks a row, an entry or a settlement that saves through the opener's rights).
struct Regra
{
    // The registry (a class the ribbon opens, or one of its ribbon actions) whose data the
    // window shows or writes: it opens with that registry's rights, whoever opens it, and needs
    // its right to view and the operation below (a window that creates sales needs the sales'
    // right to insert).
    QString cadastro;
    // Without a registry it takes its opener's rights, and opening it needs this one of them
    // (a preview prints, an import inserts).
    Operacao operacao = Operacao::Abrir;
};
bool declarar(const char *classe, const Regra &regra);
// The classes that declared what rules them, by name, with their rules.
std::map<QString, Regra> declaradas();

// The rights a window works under once it opened.
struct Direitos
{
    // The action whose profile row rules them; empty when nothing grants any.
    QString acao;
    FormSession::Levels niveis;
    // What opening the window needs, and the screen a refusal names.
    Operacao exigida = Operacao::Abrir;
    QString nome;
};

// The rights of a window: those of its class's ribbon action (the given one when it is one of
// them, else the first; the given one when no action opens the class), else those its class
// declares, else its opener's; nothing when none of these applies. A look-up opened to pick a
// row for its opener (`dePasso`, given no action) is a step of its opener's work even when the
// ribbon opens its class too. The window keeps the action it ended with, for the windows it
// opens in turn.
Direitos direitosDaJanela(QWidget *janela, const QString &dada, bool dePasso = false);

// The rights on a registry's data where its own screen is not the window (a tab of another
// registry that lists it, a step of another screen that writes into it): those of its ribbon
// action (the registry screen's class, or the action's name) for the operation, which needs
// the right to view as well. Decided as a window declared with that registry is.
Direitos doCadastro(const QString &cadastro, Operacao operacao = Operacao::Consultar);
bool permiteNoCadastro(const QString &cadastro, Operacao operacao);
// An operation those rights deny: the warning naming the registry's screen, and the handler
// ends.
void exigirDoCadastro(const QString &cadastro, Operacao operacao);

// Whether the window may open with those rights. When not, the refusal is told once whatever
// opened it is done, so the warning shows over the opener and not over the window's empty
// frame.
bool podeAbrir(const Direitos &direitos);

// The opening of a dialog window, asked once, the first time it would show (the dialog bases
// hold one): the rights are read and a refusal told then, and they rule the window from then on.
class Abertura
{
public:
    bool permitida(QWidget *janela, const QString &dada, bool dePasso = false);
    // The rights the window opened with; read now (and nothing told) when it has not opened yet.
    const Direitos &direitos(QWidget *janela, const QString &dada, bool dePasso = false);

private:
    enum class Estado { NaoLida, Lida, Permitida, Recusada };
    Estado m_estado = Estado::NaoLida;
    Direitos m_direitos;
};

// The action whose rights rule the class: one of its ribbon actions (the one given when it is
// one of them, else the first), or the one given when no action opens the class.
QString acaoDaTela(const QMetaObject *classe, const QString &dada);

// The levels of the logged-in user's profile on the action: everything for an administrator,
// nothing without a permission row (and nothing on no action at all).
FormSession::Levels niveis(const QString &acao);

// Opening needs the action itself and the right to view; exporting follows the right to print.
bool permite(const FormSession::Levels &niveis, Operacao operacao);

// The name the messages give the screen: its action's caption, else its title.
QString nomeDaTela(const QString &acao, const QWidget *tela);
// "Atenção..." naming what the profile denies on the screen.
QString textoRecusa(Operacao operacao, const QString &nomeTela);

// An operation the levels deny: the warning, and the handler ends silently.
void exigir(const FormSession::Levels &niveis, Operacao operacao, const QString &acao,
            const QWidget *tela);

// The same for a window built on none of the form bases: the rights it opened with.
void exigirNaTela(const QWidget *tela, Operacao operacao);

// The action stays disabled while `permitido` answers false, whatever enables it later.
void manterDesabilitada(QAction *acao, std::function<bool()> permitido);

// Whether the window asks its rights itself as it opens (the form bases and the report
// preview do).
bool verificadaPelaBase(const QWidget *tela);

// --- the steps that write ---------------------------------------------------------------------
// Opening a window is not writing: every step of a window that writes (a button, an action of
// its own, a command of the main window) declares the right its writing needs, and its handler
// asks that right before anything else, whatever enabled the control. Declared once beside the
// class, or for a command of the main window under its action's name:
//
//     static const bool escritas = ScreenRights::declararEscritas(
//         "TfrmRetornoCobranca", {{"btnProcessarRetorno", ScreenRights::Operacao::Alterar}});
//
//     void TfrmRetornoCobranca::btnProcessarRetornoClick()
//     {
//         ScreenRights::exigirEscrita(this, "btnProcessarRetorno");
//
// A class whose windows write nothing of their own declares an empty list; the steps of the form
// bases (new, change, delete, save) are the bases' and are not declared again. Every class a
// ribbon action opens, and every command, is declared: a test runs each step under a profile
// that may only view.
struct Escrita
{
    Escrita(QString controleDoPasso, Operacao operacaoDoPasso, QString cadastroDoPasso = {},
            QString direitoProprioDoPasso = {})
        : controle(std::move(controleDoPasso)), operacao(operacaoDoPasso),
          cadastro(std::move(cadastroDoPasso)), direitoProprio(std::move(direitoProprioDoPasso))
    {
    }

    // The object name of the button or action that starts the step; empty for a command of the
    // main window (the ribbon action itself).
    QString controle;
    Operacao operacao;
    // The registry (a screen class or a ribbon action) whose right the step needs besides the
    // window's own; empty when the window's own right alone rules it.
    QString cadastro;
    // A step ruled by a right of its own and not by the profile (the user's own password, the
    // supervisor password): what that right is, told where the step runs.
    QString direitoProprio;
};
bool declararEscritas(const char *classeOuAcao, std::vector<Escrita> passos);
// Every declaration, by class or action name.
std::map<QString, std::vector<Escrita>> escritasDeclaradas();
// The declared steps of a window's class (or of the nearest class it derives from that declared
// any); nullptr when none of them declared.
const std::vector<Escrita> *escritasDaClasse(const QMetaObject *classe);

// Asked by a step's handler before it writes: the right the step declared, on the rights the
// window opened with (and on the declared registry's); a denied one tells what is missing and
// the handler ends. A step no declaration names is a fault of the program, refused as well.
// While the record of the window is being inserted, a step that changes it is part of the
// insert and needs the right to insert instead.
void exigirEscrita(const QWidget *tela, const char *controle);
// Whether the window's record is being inserted (the registry form base answers).
inline std::function<bool(const QWidget *tela)> registroEmInclusao;
// The same for a command of the main window, by its action's name (one declared with no step
// writes nothing and runs).
void exigirEscritaDaAcao(const QString &acao);

// The audit row of a step that wrote: the logged-in user, the declared operation's letter, the
// table written and what was written (the log's own setting decides whether it is kept).
void registrarEscrita(const QWidget *tela, const char *controle, const QString &tabela,
                      const QString &texto);
void registrarEscritaDaAcao(const QString &acao, const QString &tabela, const QString &texto);

} // namespace ScreenRights
