#pragma once
#include "catalog/CodeTableEditor.h"

// "Tabela de datas (Domingos e Feriados)": the days not charged, on TabData in date order. Several rows may name the same day.
class TFormTabData : public CodeTableEditor
{
    Q_OBJECT
public:
    explicit TFormTabData(QWidget *parent = nullptr);
};
