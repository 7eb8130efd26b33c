#pragma once

#include <QObject>

#include <functional>

class ClientDataSet;
class DataGrid;
class QPushButton;
class QToolButton;
class QWidget;

// The romaneio tab of the product registry: the product's batches in the current company,
// their entry without an invoice, placing, making available in stock, labels and history.
class AbaRomaneio : public QObject
{
    Q_OBJECT
public:
    // Builds the controls on the page; produto gives the current product, estoqueMudou is
    // called after batches went into stock.
    AbaRomaneio(QWidget *pagina, std::function<int()> produto, std::function<void()> estoqueMudou);

    DataGrid *GridRomaneio;
    QPushButton *spbInserirRomaneio, *spbAlterarRomaneio, *spbExcluirRomaneio, *spbAlocar,
        *spbFecharRomaneio, *spbImprimir;
    QToolButton *spbMarcarTodos, *spbDesmarcarTodos, *spbInverter;

    static void MarcarDesmarcarTodos(ClientDataSet *sDataSet, bool pMarcar);
    static void MarcarDesmarcarInverter(ClientDataSet *sDataSet);
    // Toggles the mark of the current row; marking takes its whole balance.
    static void alternarMarca(ClientDataSet *ds);

public slots:
    void mostrar();
    void spbInserirRomaneioClick();
    void spbAlterarRomaneioClick();
    void spbExcluirRomaneioClick();
    void spbAlocarClick();
    void spbFecharRomaneioClick();
    void spbImprimirClick();
    void historicoClick();

private:
    QWidget *m_pagina;
    std::function<int()> m_produto;
    std::function<void()> m_estoqueMudou;
};
