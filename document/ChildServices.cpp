// What a document window asks of the main window.
#include "document/ChildServices.h"

namespace {

TChildServices* gChildServices = nullptr;

}  // namespace

TChildServices& ChildServices() {
  static TChildServices none;
  return gChildServices ? *gChildServices : none;
}

void SetChildServices(TChildServices* services) {
  gChildServices = services;
}
