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

// The product, brand, supplier, sector and sub-sector selectors of the stock and product
// report screens: a code ("*" for all) with the chosen name beside it and a search button.
// Only the sector code can be typed; the others come from their searches.
class ReportSelectors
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

    // Builds the five rows into the grid, from `row` on, with the controls' names.
    ReportSelectors(QWidget *parent, QGridLayout *grid, int row);

    Selector produto, marca, fornecedor, setor, subSetor;

    static QString semNome() { return QStringLiteral("____________________________"); }

    void localizaProduto(QWidget *parent);
    void localizaMarca(QWidget *parent);
    void localizaFornecedor(QWidget *parent);
    // The tree when CONSULTA_SETOR_ARVORE is "S", the list picker otherwise.
    void localizaSetor(QWidget *parent);
    // Back to "*" and the blank name; the sector takes its sub-sector along.
    static void paraTodos(Selector &s);
    static void paraTodos(QLineEdit *codigo, QLabel *nome);
    void paraTodosSetor();
    // Makes each "( * ) Para Todos" label reset its selector when clicked (the sector's takes
    // its sub-sector along).
    void ligarParaTodos();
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
