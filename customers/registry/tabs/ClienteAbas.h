#pragma once

// The customer registry's tabs that look at what a customer bought, exchanged, ordered and paid
// by cheque, whom the shop spoke to, its children, store credit and loyalty points. Each page
// is a widget of its own that the registry form places in its page set; the form calls
// mostrarCliente with the customer on its data page whenever the page comes to the front (the
// company is the session's).

#include <QWidget>

// "Histórico Cupom de Venda"
class AbaHistoricoVendas : public QWidget
{
    Q_OBJECT
public:
    explicit AbaHistoricoVendas(QWidget *parent = nullptr);
    void mostrarCliente(int idCliente);
};

// "Histórico Trocas/Devoluções"
class AbaHistoricoTrocas : public QWidget
{
    Q_OBJECT
public:
    explicit AbaHistoricoTrocas(QWidget *parent = nullptr);
    void mostrarCliente(int idCliente);
};

// "Histórico Ordem de Serviço"
class AbaHistoricoOS : public QWidget
{
    Q_OBJECT
public:
    explicit AbaHistoricoOS(QWidget *parent = nullptr);
    void mostrarCliente(int idCliente);
};

// "Histórico Cheque(s) Cliente"
class AbaHistoricoCheques : public QWidget
{
    Q_OBJECT
public:
    explicit AbaHistoricoCheques(QWidget *parent = nullptr);
    void mostrarCliente(int idCliente);
};

// "Acompanhamento"
class AbaAcompanhamento : public QWidget
{
    Q_OBJECT
public:
    explicit AbaAcompanhamento(QWidget *parent = nullptr);
    void mostrarCliente(int idCliente);
};

// "Filhos"
class AbaFilhos : public QWidget
{
    Q_OBJECT
public:
    explicit AbaFilhos(QWidget *parent = nullptr);
    void mostrarCliente(int idCliente);
};

// The store-credit box "  Trocas : " of "Dados Adicionais".
class AbaTrocaHaver : public QWidget
{
    Q_OBJECT
public:
    explicit AbaTrocaHaver(QWidget *parent = nullptr);
    void mostrarCliente(int idCliente);
};

// "Fidelidade"
class AbaFidelidade : public QWidget
{
    Q_OBJECT
public:
    explicit AbaFidelidade(QWidget *parent = nullptr);
    void mostrarCliente(int idCliente);
};

// "Tratamentos"
class AbaTratamentos : public QWidget
{
    Q_OBJECT
public:
    explicit AbaTratamentos(QWidget *parent = nullptr);
    void mostrarCliente(int idCliente);
};

// "Convênio / Número do Prontuário"
class AbaProntuario : public QWidget
{
    Q_OBJECT
public:
    explicit AbaProntuario(QWidget *parent = nullptr);
    void mostrarCliente(int idCliente);
};

// "Veículos"
class AbaVeiculos : public QWidget
{
    Q_OBJECT
public:
    explicit AbaVeiculos(QWidget *parent = nullptr);
    void mostrarCliente(int idCliente);
};
