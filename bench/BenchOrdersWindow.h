#pragma once
// The orders window's figures, over an orders file that holds the orders.

#include <QString>

void runOrdersWindowBench(const QString& databasePath);
