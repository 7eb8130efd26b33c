#pragma once

#include "core/FormSession.h"

#include <QString>
#include <functional>

class QAction;
class QWidget;
struct QMetaObject;

// What the logged-in user's profile allows on a screen. A screen has the rights of its own
// ribbon action whichever way it is opened (the ribbon, a look-up's button, a double click,
// another screen), so no path around the ribbon opens more than the profile allows: the form
// bases ask here when the screen opens and before each operation, and refuse what the profile
// denies whatever triggered it (its button, its key, a call from another handler).
namespace ScreenRights {

enum class Operacao { Abrir, Consultar, Incluir, Alterar, Excluir, Imprimir, Exportar };

// The action whose rights rule a screen of the class: one of the ribbon actions that open the
// class (the one given when it is one of them, else the first), or the one given when no
// action opens the class.
QString acaoDaTela(const QMetaObject *classe, const QString &dada);

// The levels of the logged-in user's profile on the action: everything for an administrator,
// nothing without a permission row.
FormSession::Levels niveis(const QString &acao);
// Every operation allowed: a dialog without an action of its own, opened by another screen as
// a step of that screen's operation, which the other screen's rights already rule.
FormSession::Levels todos();

// Opening needs the action itself and the right to view; exporting follows the right to print.
bool permite(const FormSession::Levels &niveis, Operacao operacao);

// The name the messages give the screen: its action's caption, else its title.
QString nomeDaTela(const QString &acao, const QWidget *tela);
// "Atenção..." naming what the profile denies on the screen.
QString textoRecusa(Operacao operacao, const QString &nomeTela);

// An operation the levels deny: the warning, and the handler ends silently.
void exigir(const FormSession::Levels &niveis, Operacao operacao, const QString &acao,
            const QWidget *tela);

// The same for a screen built on none of the form bases: the rights of its class's action (or
// of the action whose name it holds in its property "NameMenuAction"); a screen without one
// is a step of another screen's operation and is refused nothing here.
void exigirNaTela(const QWidget *tela, Operacao operacao);

// Whether the screen may open. When not, the refusal is told once whatever opened it is done,
// so the warning shows over the opener and not over the screen's empty frame.
bool podeAbrir(const FormSession::Levels &niveis, const QString &acao, const QWidget *tela);

// The action stays disabled while `permitido` answers false, whatever enables it later.
void manterDesabilitada(QAction *acao, std::function<bool()> permitido);

// Whether the screen is built on one of the form bases, which check their rights themselves.
bool verificadaPelaBase(const QWidget *tela);

} // namespace ScreenRights
