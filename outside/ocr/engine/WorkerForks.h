// Quillant as the parent of Pelmora's recognition workers ("--fork-server"): it loads the engines
// most cards need once, then makes a copy of itself for each worker socket Pelmora hands it, which
// serves that socket as a Quillant started on its own would, sharing the loaded models' memory.
#pragma once

class QuillantServer;

// Serves the requests on `control` until Pelmora closes it.
void serveWorkerForks(QuillantServer& server, int control);
