#pragma once

#include "core/FormBaseConsulta.h"

// "Consulta Bancos": picks a bank by name or by code. The caller shows it modally and, when
// Confirmou, reads the current row of DMClient2->cdsBanco (ID, CODIGO, NOME).
class TfConsultaBanco : public TfFormBaseConsulta
{
    Q_OBJECT
public:
    explicit TfConsultaBanco(QWidget *owner = nullptr);

    // The filter of a search: by name (index 0) or by code (index 1); a code that is not
    // made of digits finds nothing.
    static QString FiltroPesquisa(int campo, const QString &texto);
    void LocalizaInformacoes();

public slots:
    void bbLocalizarClick() override;
};
