#pragma once
// Readable name of a type for the singleton bases' object names and log lines ("ns::Type").
#include <string>
#include <typeinfo>

std::string SingletonTypeName(const std::type_info& type);
