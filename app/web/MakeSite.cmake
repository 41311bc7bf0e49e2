# Copies the page's static files beside the built module and writes sw.js with this build's digest.
# Expects SOURCE (app/web) and SITE (the output folder).
file(COPY ${SOURCE}/site/index.html ${SOURCE}/site/manifest.webmanifest DESTINATION ${SITE})
file(COPY ${SOURCE}/icons DESTINATION ${SITE})
set(parts "")
foreach(f oneline.js oneline.wasm oneline.data index.html)
  file(SHA256 ${SITE}/${f} h)
  string(APPEND parts ${h})
endforeach()
string(SHA256 digest "${parts}")
string(SUBSTRING ${digest} 0 16 ONELINE_WEB_DIGEST)
configure_file(${SOURCE}/site/sw.js.in ${SITE}/sw.js @ONLY)
