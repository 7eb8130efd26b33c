#pragma once

// The customer registry's clinic pages: the patient's treatments and record numbers, from the
// clinic module. The registry places them in its tabs; each shows the customer of the data page.

#include <QWidget>

class ClientDataSet;
class DataGrid;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// "Tratamentos": the patient's treatments of a period, from the clinic module (the list stays
// empty and the buttons off where the program runs without it).
class AbaTratamentos : public QWidget
{
    Q_OBJECT
public:
    explicit AbaTratamentos(QWidget *parent = nullptr);
    void mostrarCliente(int idCliente);

    QDateEdit *dtpInicioTratamento, *dtpFimTratamento;
    QPushButton *sbFiltrarTratamentos, *sbNovaConsulta;
    DataGrid *GridTratamentos;

public slots:
    void sbFiltrarTratamentosClick();

private:
    int m_idCliente = 0;
};

// "Convênio / Número do Prontuário": the patient's record numbers per speciality and the
// agreements that cover the patient, from the clinic module.
class AbaProntuario : public QWidget
{
    Q_OBJECT
public:
    explicit AbaProntuario(QWidget *parent = nullptr);
    void mostrarCliente(int idCliente);

    DataGrid *GridProntuario, *GridConvenio;
    QPushButton *sbProntuarioInserir, *sbProntuarioExcluir, *sbProntuarioAlterar,
        *sbProntuarioSalvar, *sbProntuarioCancelar, *sbProntuarioImprimir;
    QPushButton *sbConvenioInserir, *sbConvenioAlterar, *sbConvenioSalvar, *sbConvenioCancelar;
    // The row being inserted or changed: its speciality and number, or its agreement.
    QComboBox *cbEspecialidadeProntuario, *cbConvenioCliente;
    QLineEdit *edNumeroProntuario;

public slots:
    // A new record number, proposed as the company's highest plus one.
    void sbProntuarioInserirClick();
    void sbProntuarioAlterarClick();
    void sbProntuarioExcluirClick();
    void sbProntuarioSalvarClick();
    void sbProntuarioCancelarClick();
    // Previews the patient's record numbers as listed.
    void sbProntuarioImprimirClick();
    void sbConvenioInserirClick();
    void sbConvenioAlterarClick();
    void sbConvenioSalvarClick();
    void sbConvenioCancelarClick();

private:
    // Buttons and editors follow whether each list is being edited.
    void atualizarBotoes();
    void recarregar();
    void gravarLinha(ClientDataSet *ds);
    int m_idCliente = 0;
};
