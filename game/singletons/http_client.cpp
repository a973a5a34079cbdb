/*
 * Performs one blocking POST with a fresh libcurl handle, which is freed with its headers and form
 * on each way out. post builds the header list, chooses between a form and a raw body, sets the
 * limits and runs the transfer. The answer arrives in pieces through write_answer, which appends
 * them to the response and stops the transfer when the total grows too large.
 */
#include "game/singletons/http_client.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <vector>

namespace game {

namespace {

struct CurlDeleter {
	void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct SlistDeleter {
	void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct MimeDeleter {
	void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};

// The form as a libcurl MIME structure tied to `handle`; null when a field cannot be made.
std::unique_ptr<curl_mime, MimeDeleter> make_form(CURL* handle, const std::vector<HttpClient::FormField>& fields) {
	std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(handle));
	if (!mime) {
		return nullptr;
	}
	for (const HttpClient::FormField& field : fields) {
		curl_mimepart* part = curl_mime_addpart(mime.get());
		// The content is passed with its length, so binary data with zero bytes inside goes
		// through whole.
		if (!part || curl_mime_name(part, field.name.c_str()) != CURLE_OK ||
				curl_mime_data(part, field.content.data(), field.content.size()) != CURLE_OK) {
			return nullptr;
		}
		// Text fields skip this: only a field with a file name gets a file name and a content
		// type.
		if (!field.file_name.empty() && (curl_mime_filename(part, field.file_name.c_str()) != CURLE_OK ||
												curl_mime_type(part, field.content_type.c_str()) != CURLE_OK)) {
			return nullptr;
		}
	}
	return mime;
}

// Shared between post and the write callback; the flag lets post tell an oversized answer from
// other write failures.
struct Sink {
	std::string* body;
	bool too_large = false;
};

std::size_t write_answer(char* data, std::size_t size, std::size_t count, void* user) {
	Sink& sink = *static_cast<Sink*>(user);
	const std::size_t bytes = size * count;
	// Tested before appending, so the body never exceeds the limit: exactly 1048576 bytes are
	// accepted, one more is refused.
	if (sink.body->size() + bytes > CurlHttpClient::MAX_RESPONSE_BYTES) {
		sink.too_large = true;
		// Any count other than the bytes offered makes libcurl end the transfer with an error.
		return 0; // aborts the transfer
	}
	sink.body->append(data, bytes);
	return bytes;
}

void init_curl_once() {
	// Global setup must happen once per process; call_once also makes simultaneous first posts
	// wait until it is done.
	static std::once_flag once;
	std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

HttpClient::Response CurlHttpClient::post(const Request& request) {
	Response response;
	init_curl_once();
	std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
	if (!curl) {
		response.error = "cannot start a transfer";
		return response;
	}
	const bool secure = request.url.rfind("https://", 0) == 0;
	std::unique_ptr<curl_slist, SlistDeleter> headers;
	for (const auto& [name, value] : request.headers) {
		const std::string line = name + ": " + value;
		curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
		if (!grown) {
			response.error = "cannot build the headers";
			return response;
		}
		(void)headers.release();
		// The append returns the head of the list, and on failure null with the old list
		// untouched. Ownership is therefore given up only after success; releasing earlier would
		// leak the list on the error path.
		headers.reset(grown);
	}
	// libcurl adds "Expect: 100-continue" to large bodies; some servers stall on it.
	curl_slist* grown = curl_slist_append(headers.get(), "Expect:");
	// A failure here is tolerated: the request goes out without this line.
	if (grown) {
		(void)headers.release();
		headers.reset(grown);
	}

	Sink sink{&response.body};
	CURL* handle = curl.get();
	curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
	std::unique_ptr<curl_mime, MimeDeleter> form;
	if (!request.form.empty()) {
		form = make_form(handle, request.form);
		if (!form) {
			response.error = "cannot build the form";
			return response;
		}
		curl_easy_setopt(handle, CURLOPT_MIMEPOST, form.get());
	} else {
		curl_easy_setopt(handle, CURLOPT_POST, 1L);
		// libcurl keeps this pointer without copying the body, so the request must stay unchanged
		// until the transfer ends. The explicit size lets the body contain zero bytes.
		curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
		curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
	}
	curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
	curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, secure ? "https" : "http");
	curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
	curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
	curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
	curl_easy_setopt(handle, CURLOPT_TIMEOUT, request.timeout_seconds);
	curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, request.timeout_seconds);
	// Keeps libcurl from using signals for its timeouts, which would disturb a program with
	// several threads.
	curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
	curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, write_answer);
	curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);

	const CURLcode code = curl_easy_perform(handle);
	if (code != CURLE_OK) {
		response.error = sink.too_large ? "answer too large" : curl_easy_strerror(code);
		// Part of an answer may have arrived before the failure; it is dropped so that a failed
		// response carries only its error.
		response.body.clear();
		return response;
	}
	curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
	// Completed means that an answer came, not that the server agreed: a 404 ends up here too,
	// with its status set.
	response.completed = true;
	return response;
}

} // namespace game
