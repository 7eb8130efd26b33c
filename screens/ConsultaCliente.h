#pragma once

#include "core/FormBaseConsulta.h"

#include <functional>

class QPushButton;

// The customer lookup ("Consulta Cliente"): customers of the selected company with their city,
// type and seller. The caller reads the chosen customer from the current row of
// customersData().cdsConsCliente when Confirmou, then closes that dataset.
class TfConsultaCliente : public TfFormBaseConsulta
{
    Q_OBJECT
public:
    explicit TfConsultaCliente(QWidget *owner = nullptr);

    // Shows the look-up modally over the owner; true when a customer was confirmed (its row
    // is then the current one of customersData().cdsConsCliente).
    static bool escolher(QWidget *owner);

    QPushButton *btnCadClientes;

    // The column behind a search-field entry ("" when the entry matches none).
    static QString ColunaDoCampo(const QString &campo);

    // Opens the customer registry modally with the given owner; set by the registry's unit.
    // Without it the "Clientes" button stays disabled.
    static inline std::function<void(QWidget *owner)> AbrirCadastroClientes;

public slots:
    bool LocalizarInformacoes();
    void bbLocalizarClick() override;
    void cbxCamposChange();
    void btnCadClientesClick();
};
