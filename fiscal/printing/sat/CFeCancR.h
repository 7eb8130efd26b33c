#pragma once

#include "dfe/model/Leitor.h"

class TCFeCanc;

// Reads a CF-e cancellation into a TCFeCanc (cleared first).
class TCFeCancR
{
public:
    explicit TCFeCancR(TCFeCanc &AOwner);

    TLeitor Leitor;
    TCFeCanc &CFeCanc;

    bool LerXml();
};
