#pragma once

#include "core/FormBaseConsulta.h"

// "Consulta de Contas Correntes": picks a bank account. The caller shows it modally and, when
// Confirmou, reads the current row of DMClient2->cdsBanco_Conta.
class TfConsultaContaCorrente : public TfFormBaseConsulta
{
    Q_OBJECT
public:
    explicit TfConsultaContaCorrente(QWidget *owner = nullptr);

    // The column of a search-field entry, compared in upper case ("" when none matches).
    static QString ColunaDoCampo(const QString &campo);

public slots:
    void FormShow() override;
    void bbLocalizarClick() override;
};
