#include "online/ConnectivityHttp.h"

#include <utility>

namespace marbleth {

void ConnectivityHttp::Send(const HttpCall& request, Callback onDone) {
  // The listener is copied into the answer, which may come after this
  // client has gone.
  inner_.Send(request, [url = request.url, onDone = std::move(onDone),
                        onSuccess = onSuccess_](const HttpResult& response) {
    if (onDone) onDone(response);
    if (response.Ok() && onSuccess) onSuccess(url);
  });
}

}  // namespace marbleth
