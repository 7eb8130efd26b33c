#pragma once

class TCFe;
class TCFeCanc;
class TTucaSAT;

// What the SAT component asks of a receipt printer (extrato) linked to it. The receipt
// layouts implement it; given no document, a print uses the linked component's own.
class TTucaSATExtratoClass
{
public:
    virtual ~TTucaSATExtratoClass();

    TTucaSAT *TucaSAT() const { return FTucaSAT; }
    // Keeps the link two-way: the component is told about this extrato too.
    void SetTucaSAT(TTucaSAT *ASAT);

    virtual void ImprimirExtrato(TCFe *ACFe = nullptr) = 0;
    virtual void ImprimirExtratoResumido(TCFe *ACFe = nullptr) = 0;
    virtual void ImprimirExtratoCancelamento(TCFe *ACFe = nullptr, TCFeCanc *ACFeCanc = nullptr)
        = 0;

private:
    friend class TTucaSAT;
    TTucaSAT *FTucaSAT = nullptr;
};
