#pragma once

#include <QString>
#include <functional>

// Who is logged in, as the screens and the data routines that record a user ask it. The part
// that owns the login installs its answer once at start-up; until then the user
// DMClient->IDUsuario is read from USUARIO.
namespace FormSession {

struct LoggedUser
{
    int id = 0;
    QString nome;
    bool autorizaPagamentos = false;
    bool auditaCaixa = false;
};

inline std::function<LoggedUser()> loggedUserHook;

// The installed answer, or else the user DMClient->IDUsuario read from USUARIO.
LoggedUser loggedUser();

// The user the program's login holds (a warning and 0 without a login), as the login itself
// answers it: installed by the login, 0 until then.
inline std::function<int()> loginUserIdHook;
int loginUserId();

} // namespace FormSession
