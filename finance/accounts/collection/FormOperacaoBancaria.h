#pragma once

#include "core/FormBase.h"

// The screens that list a period's bank operations on the search page and make or show one
// on the data page (cheques deposited or anticipated, titles anticipated): their toolbar
// while browsing and while an operation is open for editing, and which page exports and
// which prints.
class TfFormOperacaoBancaria : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfFormOperacaoBancaria(QWidget *owner = nullptr);

public slots:
    void pagCadastroShow() override;
    void pagConsultaShow() override;

protected:
    void Botoes_Navegacao();
    void Botoes_Gravacao();

    bool m_editando = false;
};
