#pragma once

// The customer registry's own tabs: whom the shop spoke to, the customer's children, store
// credit and vehicles. Each page is a widget of its own that the registry form places in its
// page set; the form calls mostrarCliente with the customer on its data page whenever the page
// comes to the front (the company is the session's). A customer id of 0 (none on the data page)
// shows nothing.

#include "customers/registry/tabs/AbaAcompanhamentoParceiro.h"

#include <QDate>
#include <QWidget>

class ClientDataSet;
class DataGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// "Acompanhamento": the customer's follow-ups.
class AbaAcompanhamento : public AbaAcompanhamentoParceiro
{
    Q_OBJECT
public:
    explicit AbaAcompanhamento(QWidget *parent = nullptr);
    void mostrarCliente(int idCliente);

public slots:
    // The customer's follow-ups in the period and filters chosen.
    void SelecionarAcompanhamentoCliente();

private:
    // The customer's row on the data page when it stands on this customer, else none.
    ClientDataSet *cadastro() const;
    int m_idCliente = 0;
};

// "Filhos"
class AbaFilhos : public QWidget
{
    Q_OBJECT
public:
    explicit AbaFilhos(QWidget *parent = nullptr);
    void mostrarCliente(int idCliente);

    DataGrid *GridFilhos;
    QPushButton *SpeedButton2, *SpeedButton3, *SpeedButton1;

public slots:
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton1Click();

private:
    void selecionar();
    void abrirDialogo(bool inserir);
    int m_idCliente = 0;
};

// The store-credit box "  Trocas : " of "Dados Adicionais".
class AbaTrocaHaver : public QWidget
{
    Q_OBJECT
public:
    explicit AbaTrocaHaver(QWidget *parent = nullptr);
    void mostrarCliente(int idCliente);

    QLineEdit *edtValorHaver, *edtValorHaverUsado, *edtSaldoHaver;
    QPushButton *sbResetHaver;

public slots:
    void AtualizaTrocaHaverCliente();
    void sbResetHaverClick();

private:
    int m_idCliente = 0;
};

// "Veículos": the service-order module's vehicles; a shell.
class AbaVeiculos : public QWidget
{
    Q_OBJECT
public:
    explicit AbaVeiculos(QWidget *parent = nullptr);
    void mostrarCliente(int idCliente);

    QTableWidget *GridVeiculos;
};
