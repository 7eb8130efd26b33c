#pragma once

// The customer registry's tabs of the vertical modules: the plots the customer bought
// ("Histórico Lotes Adquiridos"), the event bookings ("Agenda Eventos") and the event orders and
// contracts ("Pedidos/Contratos"). They read through the modules' narrow sources and stay empty
// while a module is not part of the program.

#include "core/ModulosVerticais.h"

#include <QWidget>

class DataGrid;
class QDateEdit;
class QLabel;
class QPushButton;

// "Histórico Lotes Adquiridos"
class AbaLotes : public QWidget
{
    Q_OBJECT
public:
    explicit AbaLotes(QWidget *parent = nullptr);
    ~AbaLotes() override;
    void mostrarCliente(int idCliente);

    DataGrid *GridLotes;
    QLabel *lblQtdLotes, *lblTotalCusto, *lblQtdVendido, *lblTotalCustoVendido, *lblQtdDisponivel,
        *lblTotalCustoDisponivel;
    QPushButton *sbRelatorioLotes, *sbTransferirLote;

    // The six totals of the plots listed, shown on the tab.
    ModulosVerticais::TotaisLotes CalcularRegistrosTelaLotes();

public slots:
    void tbsLotesShow();
    void sbRelatorioLotesClick();
    void sbTransferirLoteClick();

private:
    ModulosVerticais::TotaisLotes m_totais;
    int m_idCliente = 0;
};

// "Agenda Eventos" and "Pedidos/Contratos": a period and the customer's rows in it.
class AbaEventosCliente : public QWidget
{
    Q_OBJECT
public:
    enum class Tipo { Agenda, Contratos };
    AbaEventosCliente(Tipo tipo, QWidget *parent = nullptr);
    ~AbaEventosCliente() override;
    // Shown (or the record moved): searches without reporting an empty result.
    void mostrarCliente(int idCliente);

    QDateEdit *dtpInicio, *dtpFim;
    QPushButton *sbFiltrar;
    DataGrid *Grid;

public slots:
    // "Filtrar": searches and says so when nothing was found.
    void sbFiltrarClick();

private:
    // Pesquisar_Agendamento_Eventos / Pesquisar_Orcamento_Eventos
    bool pesquisar();
    Tipo m_tipo;
    int m_idCliente = 0;
};
