#pragma once

#include <QString>

#include <functional>
#include <memory>

class ClientDataSet;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TfFormBaseConsulta;

// The selector rows of the report and filter screens: a caption, a code ("*" for all), a search
// button, the chosen name and a "( * ) Para Todos" label that puts the row back to all.
class SelectorRows
{
public:
    struct Selector
    {
        QLabel *rotulo = nullptr;
        QLineEdit *codigo = nullptr;
        QPushButton *localizar = nullptr;
        QLabel *nome = nullptr;
        QLabel *paraTodos = nullptr; // "( * ) Para Todos"
    };

    // One such row built into the grid at `row`: the caption (unnamed), then the code, search
    // button, chosen name and "( * ) Para Todos" under the given names.
    static Selector criarLinha(QWidget *parent, QGridLayout *grid, int row, const QString &rotulo,
                               const QString &codigo, const QString &botao, const QString &nome,
                               const QString &todos);

    static QString semNome() { return QStringLiteral("____________________________"); }
    // What a confirmed search that left no row says.
    static QString nenhumRegistro() { return QStringLiteral("Nenhum registro encontrado."); }

    // Back to "*" and the blank name.
    static void paraTodos(Selector &s);
    static void paraTodos(QLineEdit *codigo, QLabel *nome);
    // Makes a label run the action when clicked (a "( * ) Para Todos" of the screen's own).
    static void aoClicar(QLabel *rotulo, std::function<void()> acao);
    // A search of a screen's own row: when the user confirms, the row of `ds` it left current
    // gives the code (its ID) and the name (its `campo`); a confirmed search with no row says
    // "Nenhum registro encontrado.", after bringing the program to the front when `aFrente`.
    // The search is gone before the row is read; `ds` is closed after.
    static void localizar(std::unique_ptr<TfFormBaseConsulta> dialog, ClientDataSet *ds,
                          QLineEdit *codigo, QLabel *nome, const QString &campo, bool aFrente);

    // The code of a selector as a number, or nothing for "*". A typed code that is not a whole
    // number shows a message and stops the action.
    static bool todos(const Selector &s);
    static int codigo(const Selector &s);
};
