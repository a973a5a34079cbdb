#pragma once

#include <string>
#include <utility>
#include <vector>

namespace game {

// One HTTP POST, blocking, with the body and headers given. The bug report
// posts through this seam so tests answer with a fake and never touch the
// network.
class HttpClient {
public:
	// One field of a multipart form ("multipart/form-data"). Names reach the
	// field's header as given, so a caller passes them already safe for a
	// quoted header value.
	struct FormField {
		std::string name;
		std::string file_name; // empty for a text field
		std::string content_type; // for a file field
		std::string content;
	};

	struct Request {
		std::string url;
		std::vector<std::pair<std::string, std::string>> headers; // name, value
		// Posted as the body when `form` is empty.
		std::string body;
		// When not empty, the body is this form, in this order; the client
		// writes it, with its boundary and the Content-Type header.
		std::vector<FormField> form;
		long timeout_seconds = 30;
	};

	struct Response {
		// False when no answer came at all (refused address, connection
		// or TLS failure, timeout); `error` then says why, `status` is 0.
		bool completed = false;
		long status = 0;
		std::string body;
		std::string error;
	};

	virtual ~HttpClient() = default;
	virtual Response post(const Request& request) = 0;
};

// The real client over libcurl: a form is written by libcurl's MIME API,
// which draws a fresh random boundary for every request; certificates and
// host names verified, no redirects followed, only the scheme of the address
// itself allowed (https, or http when the caller chose it), the whole
// exchange bounded by the request's timeout and the answer by
// MAX_RESPONSE_BYTES.
class CurlHttpClient final : public HttpClient {
public:
	static constexpr std::size_t MAX_RESPONSE_BYTES = 1 << 20;
	Response post(const Request& request) override;
};

} // namespace game
