#pragma once

#include <QString>

#include <functional>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

// What the on-line look-ups in the maker's database ("Consulta Base Web - Korva") share: the
// fixed dialog with its heading, the search / add / cancel buttons and the internet check on
// opening.
namespace IntegraWebKorva {

// Names and captions the dialog, fixed in size, with only the close button.
void prepararDialogo(QDialog *dialog, const QString &objectName, const QString &caption);

// The big bold heading "Consulta Base Web - Korva" (lblTitulo).
QLabel *criarTitulo(QDialog *dialog);

// The three buttons bbPesquisar, bbIntegrar (off until something is found) and bbCancelar.
// Enter in the search edit searches once; no button answers it besides.
void criarBotoes(QDialog *dialog, QLineEdit *pesquisa, QPushButton *&bbPesquisar,
                 QPushButton *&bbIntegrar, QPushButton *&bbCancelar, std::function<void()> pesquisar,
                 std::function<void()> integrar, std::function<void()> cancelar);

// On showing: behind the wait screen, checks the maker's site can be reached. Reached, the
// search is enabled and focused; not, nothing may be searched nor added, and the user is told.
void verificarConexao(QPushButton *bbPesquisar, QPushButton *bbIntegrar, QLineEdit *pesquisa,
                      bool &bAcho);

} // namespace IntegraWebKorva
