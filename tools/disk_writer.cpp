#include "disk_writer.hpp"
